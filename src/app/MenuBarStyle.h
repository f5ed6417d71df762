#pragma once
// The menu bar's items show their shortcut beside the caption (the bar holds commands, not
// drop-down menus, so no menu would show it), and the item the keyboard or the mouse is on is
// highlighted, not only the one whose menu is open.

#include <QProxyStyle>

namespace vr {

class MenuBarStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

}  // namespace vr
