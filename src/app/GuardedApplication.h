#pragma once
// The window's application object. Handlers run inside Guarded, but work the toolkit does on
// its own behalf (a posted refresh, a timer, a paint) runs outside every handler: an exception
// there would end the program. Here it is reported like any failure and the window goes on.

#include <QApplication>
#include <utility>

#include "app/ErrorReporter.h"

namespace vr {

class GuardedApplication : public QApplication {
    Q_OBJECT
  public:
    GuardedApplication(int& argc, char** argv);
    // Where failures outside any handler go; a message box unless set.
    void SetReporter(ErrorReporter reporter) { report_ = std::move(reporter); }
    const ErrorReporter& Reporter() const { return report_; }

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    ErrorReporter report_;
};

}  // namespace vr
