/*
 * Sends each event through Guarded: an exception from its handling goes to report_, and notify
 * returns false.
 */
#include "app/GuardedApplication.h"

namespace vr {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv), report_(&ShowErrorBox) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    Guarded(report_, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace vr
