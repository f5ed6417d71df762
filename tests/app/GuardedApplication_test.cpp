/*
 * Checks that an exception escaping a QObject's event handler ends up as text in the application's
 * reporter, with delivery going on. The target throws on both posted events, so two equal texts
 * show that the second was still delivered. The process must already run a GuardedApplication.
 */
#include "app/GuardedApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <stdexcept>
#include <vector>

namespace vr {
namespace {

// Throws from the toolkit's own dispatch, as a posted refresh that runs out of memory would.
class Throwing : public QObject {
  public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw std::runtime_error("Cannot open file \"x\". File too large");
        }
        return QObject::event(event);
    }
};

TEST(GuardedApplication, AFailureOutsideEveryHandlerIsReportedAndTheLoopGoesOn) {
    auto* app = qobject_cast<GuardedApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const ErrorReporter previous = app->Reporter();
    std::vector<QString> shown;
    app->SetReporter([&](const QString& text) { shown.push_back(text); });

    Throwing target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&target);
    // Restored before the checks, since the lambda refers to the local vector.
    app->SetReporter(previous);

    // The thrown text has no final full stop; the reported one does.
    EXPECT_EQ(shown,
              (std::vector<QString>{QStringLiteral("Cannot open file \"x\". File too large."),
                                    QStringLiteral("Cannot open file \"x\". File too large.")}));
}

}  // namespace
}  // namespace vr
