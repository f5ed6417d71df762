/*
 * Shows a link in a colour readable on the current palette, working out the contrast of link and
 * background and writing the colour into the markup.
 */
#include "app/FolderLink.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <cmath>

namespace vr {

namespace {

// Relative luminance, 0 for black to 1 for white: each channel is made linear first, then
// weighted, green the most.
double Luminance(QColor c) {
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

}  // namespace

double ContrastRatio(QColor a, QColor b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour goes on top, so the order of arguments does not matter. Black and white
    // give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableLinkColour(const QPalette& palette) {
    const QColor link = palette.color(QPalette::Link);
    return ContrastRatio(link, palette.color(QPalette::Window)) >= 4.5
               ? link
               : palette.color(QPalette::WindowText);
}

FolderLink::FolderLink(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
}

void FolderLink::SetLink(const QString& markup) {
    markup_ = markup;
    Render();
}

void FolderLink::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        Render();
    }
}

void FolderLink::Render() {
    QString shown = markup_;
    // Works on a copy: with the colour written into markup_, each change of palette would add
    // another style to the tag.
    shown.replace(QStringLiteral("<a "),
                  QStringLiteral("<a style=\"color: %1\" ")
                      .arg(ReadableLinkColour(palette()).name(QColor::HexRgb)));
    if (shown != text()) {  // the same text again would only repaint
        setText(shown);
    }
}

}  // namespace vr
