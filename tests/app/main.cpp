// The window's tests need a QApplication. The build runs this program to list the tests, often
// without a display, so the offscreen platform is chosen before the application is made.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/GuardedApplication.h"

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    vr::GuardedApplication app(argc, argv);
    // A failure outside every handler fails the running test instead of opening a box.
    app.SetReporter([](const QString& text) {
        ADD_FAILURE() << "failure outside a handler: " << text.toStdString();
    });
    return RUN_ALL_TESTS();
}
