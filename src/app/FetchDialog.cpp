/*
 * Shows the progress of one page fetch, of a run of steps, or of a fetch inside a run. The four
 * page lines are hidden and shown together through pageLines_, and an empty address at
 * construction hides them until ShowPage; ShowStep sets the heading and brings up the bar. The
 * cancel button, Escape and the title bar's close button meet in reject, which emits cancelled and
 * leaves the window up for its owner to remove.
 */
#include "app/FetchDialog.h"

#include <QFontMetrics>
#include <QLocale>
#include <QVBoxLayout>
#include <algorithm>

namespace vr {

namespace {

constexpr int kAddressWidth = 420;  // pixels; a longer address is cut in its middle

}  // namespace

// CustomizeWindowHint drops the default title bar hints; the title and the close button are then
// asked for by name.
FetchDialog::FetchDialog(const QString& heading, const QString& address, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FetchDialog"));
    setWindowTitle(tr("Загрузка страницы"));
    // Not modal: an InputGate keeps input from the other windows while it is up. A modal
    // window would make the toolkit drop the window manager's close of the window below it,
    // and that close must cancel and close.
    setWindowModality(Qt::NonModal);

    auto* layout = new QVBoxLayout(this);
    Heading = new QLabel(heading, this);
    Heading->setObjectName(QStringLiteral("FetchHeading"));
    Heading->setTextFormat(Qt::PlainText);
    Heading->setVisible(!heading.isEmpty());
    layout->addWidget(Heading);

    auto* caption = new QLabel(tr("Загружается страница:"), this);
    layout->addWidget(caption);
    Address = new QLabel(this);
    Address->setObjectName(QStringLiteral("FetchAddress"));
    Address->setTextFormat(Qt::PlainText);  // site text, never markup
    SetAddress(address);
    Address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Address);

    Attempt = new QLabel(this);
    Attempt->setObjectName(QStringLiteral("FetchAttempt"));
    layout->addWidget(Attempt);
    Bytes = new QLabel(this);
    Bytes->setObjectName(QStringLiteral("FetchBytes"));
    layout->addWidget(Bytes);
    pageLines_[0] = caption;
    pageLines_[1] = Address;
    pageLines_[2] = Attempt;
    pageLines_[3] = Bytes;
    for (QWidget* pageLine : pageLines_) {
        pageLine->setVisible(!address.isEmpty());
    }

    Steps = new QProgressBar(this);
    Steps->setObjectName(QStringLiteral("FetchSteps"));
    Steps->setMinimumWidth(kAddressWidth);
    Steps->hide();
    layout->addWidget(Steps);

    CancelButton = new QPushButton(tr("Отмена"), this);
    CancelButton->setObjectName(QStringLiteral("FetchCancel"));
    CancelButton->setDefault(true);
    layout->addWidget(CancelButton, 0, Qt::AlignRight);
    connect(CancelButton, &QPushButton::clicked, this, &FetchDialog::reject);

    ShowProgress(1, 1, 0);
    // The window follows its layout's size hint, so it grows and shrinks as the page lines and the
    // bar come and go.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FetchDialog::SetAddress(const QString& address) {
    Address->setText(
        QFontMetrics(Address->font()).elidedText(address, Qt::ElideMiddle, kAddressWidth));
    Address->setToolTip(address);
    Address->setAccessibleName(address);
}

void FetchDialog::ShowPage(const QString& address) {
    SetAddress(address);
    // Resets the figures of the page before, ahead of the lines becoming visible.
    ShowProgress(1, 1, 0);
    for (QWidget* pageLine : pageLines_) {
        pageLine->show();
    }
}

void FetchDialog::HidePage() {
    for (QWidget* pageLine : pageLines_) {
        pageLine->hide();
    }
}

void FetchDialog::ShowProgress(int attempt, int maxAttempts, std::size_t bytes) {
    Attempt->setText(tr("Попытка %1 из %2").arg(attempt).arg(maxAttempts));
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    Bytes->setText(tr("Получено байт: %1").arg(russian.toString(static_cast<qulonglong>(bytes))));
}

void FetchDialog::ShowStep(int done, int count, const QString& heading) {
    Heading->setText(heading);
    Heading->setVisible(!heading.isEmpty());
    // The bar counts as the line does: "12 из 50" while the twelfth is under way.
    Steps->setMaximum(count);
    // With done 11 of 50 this gives 12; with done 50 the minimum holds it at 50. The maximum is
    // set first because QProgressBar ignores a value outside its range.
    Steps->setValue(std::min(done + 1, count));
    Steps->setFormat(tr("%v из %m"));
    Steps->show();
}

// The button's enabled state remembers a cancel: the first call turns it off and emits, later
// calls do nothing. QDialog::reject is not called, since it would hide the window while the fetch
// is still ending.
void FetchDialog::reject() {
    if (CancelButton->isEnabled()) {
        CancelButton->setEnabled(false);
        emit cancelled();
    }
}

}  // namespace vr
