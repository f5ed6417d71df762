#pragma once
// Drives a modal dialog as a user would: the test's steps run once the dialog is up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace vr::test {

// Runs `drive` on the modal dialog of type D once it is up (bounded), while `open` runs.
template <class D>
bool WhileModal(const std::function<void()>& open, const std::function<void(D&)>& drive) {
    bool driven = false;
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            poll.stop();
            driven = true;
            drive(*dialog);
        } else if (++ticks > 300) {
            // Not the dialog awaited: whatever is up goes, so that the test fails, not hangs.
            poll.stop();
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "another dialog: " << other->objectName().toStdString();
                other->reject();
            }
        }
    });
    poll.start(10);
    open();
    return driven;
}

}  // namespace vr::test
