#include "app/MenuBarStyle.h"

#include <QAction>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace vr {

namespace {

// Room for the shortcut beyond its own width: the caption's padding stands between the two, and
// this little after it, so that the six commands, the file and site drop-down, "Язык" and
// "Справка" share one row of the window's width.
constexpr int kGap = 3;

// The shortcut of the bar's item the option paints, as the keyboard shows it.
QString ShortcutOf(const QStyleOptionMenuItem& item, const QWidget* widget) {
    const auto* bar = qobject_cast<const QMenuBar*>(widget);
    if (bar == nullptr) {
        return {};
    }
    for (const QAction* action : bar->actions()) {
        if (action->text() == item.text) {
            return action->shortcut().toString(QKeySequence::NativeText);
        }
    }
    return {};
}

}  // namespace

QSize MenuBarStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& size, const QWidget* widget) const {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_MenuBarItem) {
        return result;
    }
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        const QString shortcut = ShortcutOf(*item, widget);
        if (!shortcut.isEmpty()) {
            result.rwidth() += kGap + item->fontMetrics.horizontalAdvance(shortcut);
        }
    }
    return result;
}

void MenuBarStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuBarItem || item == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionMenuItem shown = *item;
    const bool current = (shown.state & State_Selected) && (shown.state & State_Enabled);
    if (current) {
        shown.state |= State_Sunken;  // drawn as the item of an open menu is
    }
    const QString shortcut = ShortcutOf(*item, widget);
    if (shortcut.isEmpty()) {
        QProxyStyle::drawControl(element, &shown, painter, widget);
        return;
    }
    // The background (and highlight) first, then the caption and, dimmer, the shortcut.
    const QString caption = shown.text;
    shown.text.clear();
    QProxyStyle::drawControl(element, &shown, painter, widget);
    const int shortcutWidth = item->fontMetrics.horizontalAdvance(shortcut);
    const QRect captionRect = item->rect.adjusted(0, 0, -(kGap + shortcutWidth), 0);
    const QRect shortcutRect(captionRect.right() + 1, item->rect.top(),
                             item->rect.right() - captionRect.right(), item->rect.height());
    const QPalette::ColorRole role = current ? QPalette::HighlightedText : QPalette::ButtonText;
    painter->save();
    painter->setPen(item->palette.color(role));
    painter->drawText(captionRect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                      caption);
    QColor dim = item->palette.color(role);
    dim.setAlphaF(0.65F);
    painter->setPen(dim);
    painter->drawText(shortcutRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      shortcut);
    painter->restore();
}

}  // namespace vr
