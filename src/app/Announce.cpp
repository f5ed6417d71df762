#include "app/Announce.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace vr {

namespace {

const QString kAnnouncerName = QStringLiteral("Announcer");

// No size and nothing painted; to a screen reader a notification whose name is the text.
class Announcer : public QWidget {
  public:
    explicit Announcer(QWidget* window) : QWidget(window) {
        setObjectName(kAnnouncerName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(0, 0);
    }
    QString text;
};

class AnnouncerAccessible : public QAccessibleWidget {
  public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Description) {
            return static_cast<Announcer*>(widget())->text;
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (object != nullptr && object->isWidgetType() && object->objectName() == kAnnouncerName &&
        className == QLatin1String("QWidget")) {
        if (auto* announcer = dynamic_cast<Announcer*>(object)) {
            return new AnnouncerAccessible(announcer);
        }
    }
    return nullptr;
}

}  // namespace

QWidget* AnnouncerOf(const QWidget* window) {
    return window->findChild<QWidget*>(kAnnouncerName, Qt::FindDirectChildrenOnly);
}

void Announce(QWidget* live, const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
    // Set even when unchanged: the same command run twice is told twice.
    live->setAccessibleDescription(text);
    QAccessibleEvent changed(live, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(live, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);

    QWidget* window = live->window();
    auto* announcer = dynamic_cast<Announcer*>(AnnouncerOf(window));
    if (announcer == nullptr) {
        announcer = new Announcer(window);
    }
    // Hidden and shown again: "showing" is what makes the screen reader speak it.
    announcer->hide();
    announcer->text = text;
    announcer->show();
}

}  // namespace vr
