#pragma once
// Says a control's new text to a screen reader without moving the focus: the control is a live
// region, and its change is sent as an alert as well, which Orca speaks.

#include <QString>
#include <QWidget>

namespace vr {

// Tells assistive technology that `live` now says `text` (its accessible description, so that
// its name stays what it is).
void Announce(QWidget* live, const QString& text);

}  // namespace vr
