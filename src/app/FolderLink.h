#pragma once
// The status bar's "Открыть папку" link, readable in any palette.

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>

namespace vr {

// WCAG 2 contrast ratio of two colours (1 to 21).
double ContrastRatio(QColor a, QColor b);

// The colour a link is drawn in on `palette`'s window background: the palette's link colour
// when it reads there (4.5:1), else the window's text colour; a link stays underlined.
QColor ReadableLinkColour(const QPalette& palette);

// A label holding one link. A link's colour is fixed when its markup is read, from the
// application's palette: a dark palette often keeps the default dark blue there, unreadable on
// its grey. So the colour is written into the markup, and again on every change of palette.
class FolderLink : public QLabel {
  public:
    explicit FolderLink(QWidget* parent);

    // `markup` holds one <a href="…">…</a>.
    void SetLink(const QString& markup);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Render();

    QString markup_;
};

}  // namespace vr
