#pragma once
// Says a control's new text to a screen reader without moving the focus. Qt's AT-SPI bridge
// forwards neither alerts nor live regions, but Orca speaks a notification the moment it shows:
// each window has a hidden notification object that shows again with every announcement.

#include <QString>
#include <QWidget>

namespace vr {

// Tells assistive technology that `live` now says `text`: its accessible description is set
// (a change event), an alert is sent for it, and the window's notification shows the text.
void Announce(QWidget* live, const QString& text);

// The notification object of `window`, made by the first announcement there; none before.
QWidget* AnnouncerOf(const QWidget* window);

}  // namespace vr
