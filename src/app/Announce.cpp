#include "app/Announce.h"

#include <QAccessible>

namespace vr {

void Announce(QWidget* live, const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    // Set even when unchanged: the same command run twice is told twice.
    live->setAccessibleDescription(text);
    QAccessibleEvent changed(live, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(live, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

}  // namespace vr
