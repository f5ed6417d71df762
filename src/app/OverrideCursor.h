#pragma once
// A cursor shape for the whole application while an object of this lives: the busy cursor
// while a command runs, the arrow over a progress window. Restored on every path out, also
// when the work throws.

#include <QApplication>

namespace vr {

class OverrideCursor {
  public:
    explicit OverrideCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
    ~OverrideCursor() { QApplication::restoreOverrideCursor(); }
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

}  // namespace vr
