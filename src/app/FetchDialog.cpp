#include "app/FetchDialog.h"

#include <QFontMetrics>
#include <QLocale>
#include <QVBoxLayout>

namespace vr {

namespace {

constexpr int kAddressWidth = 420;  // pixels; a longer address is cut in its middle

}  // namespace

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
    Address->setText(
        QFontMetrics(Address->font()).elidedText(address, Qt::ElideMiddle, kAddressWidth));
    Address->setToolTip(address);
    Address->setAccessibleName(address);
    Address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Address);

    Attempt = new QLabel(this);
    Attempt->setObjectName(QStringLiteral("FetchAttempt"));
    layout->addWidget(Attempt);
    Bytes = new QLabel(this);
    Bytes->setObjectName(QStringLiteral("FetchBytes"));
    layout->addWidget(Bytes);
    for (QWidget* pageLine : {static_cast<QWidget*>(caption), static_cast<QWidget*>(Address),
                              static_cast<QWidget*>(Attempt), static_cast<QWidget*>(Bytes)}) {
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FetchDialog::ShowProgress(int attempt, int maxAttempts, std::size_t bytes) {
    Attempt->setText(tr("Попытка %1 из %2").arg(attempt).arg(maxAttempts));
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    Bytes->setText(tr("Получено байт: %1").arg(russian.toString(static_cast<qulonglong>(bytes))));
}

void FetchDialog::ShowStep(int done, int count, const QString& heading) {
    Heading->setText(heading);
    Heading->setVisible(!heading.isEmpty());
    Steps->setMaximum(count);
    Steps->setValue(done);
    Steps->show();
}

void FetchDialog::reject() {
    if (CancelButton->isEnabled()) {
        CancelButton->setEnabled(false);
        emit cancelled();
    }
}

}  // namespace vr
