#pragma once
// The window blocks while it fetches, matches or imports; the busy cursor says so. Restored
// on every path out, also when the work throws.

#include <QApplication>

namespace vr {

class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace vr
