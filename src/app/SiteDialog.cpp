/*
 * Asks for a site root, a certificate authority file and a proxy choice, and does not close with
 * OK until they pass the checks. The constructor fills the widgets from the current settings;
 * after that the widgets hold the state, and Chosen builds fresh settings from them at each call.
 * Accepting runs those settings through SiteProblem, which needs no dialog, and shows the first
 * failure under the form. The recent roots are edited in place in the drop-down and read back
 * separately through RecentRoots.
 */
#include "app/SiteDialog.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "site/HttpAddress.h"

namespace vr {

std::optional<std::string> SiteProblem(const SiteSettings& site) {
    if (!SiteRootOf(site.root)) {
        return "\"" + site.root +
               "\" is no site address: it takes http:// or https://, a host and an optional "
               ":port, nothing more.";
    }
    // The proxy address counts only in Given mode, so a bad one left in the disabled field does
    // not block the other two choices.
    if (site.access.proxy.mode == ProxyChoice::Mode::Given &&
        !ParseProxyAddress(site.access.proxy.url)) {
        return "\"" + site.access.proxy.url +
               "\" is no proxy address: it takes [scheme://][user:password@]host[:port].";
    }
    if (!site.access.caFile.empty()) {
        const QFileInfo file(QString::fromStdString(site.access.caFile));
        // A directory can be readable too, hence the separate test for a file. An empty path skips
        // the check and means the system's certificates alone.
        if (!file.isFile() || !file.isReadable()) {
            return "Cannot read the certificate authority file \"" + site.access.caFile + "\".";
        }
    }
    return std::nullopt;
}

SiteDialog::SiteDialog(const QStringList& recentRoots, const SiteSettings& current, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("SiteDialog"));
    setWindowTitle(tr("Сайт"));

    RootBox = new QComboBox(this);
    RootBox->setObjectName(QStringLiteral("RootBox"));
    RootBox->setEditable(true);
    // Enter in an editable box would otherwise add the typed text as an item, and RecentRoots
    // would then return it.
    RootBox->setInsertPolicy(QComboBox::NoInsert);
    RootBox->setMinimumContentsLength(40);
    RootBox->addItems(recentRoots);
    // Comes after the items: the first item added to an empty box becomes current and puts its own
    // text in the field.
    RootBox->setEditText(QString::fromStdString(current.root));
    RootBox->setAccessibleName(tr("Адрес сайта"));
    ForgetButton = new QPushButton(tr("Убрать из списка"), this);
    ForgetButton->setObjectName(QStringLiteral("ForgetButton"));
    connect(ForgetButton, &QPushButton::clicked, this, &SiteDialog::ForgetShown);
    auto* rootRow = new QHBoxLayout;
    rootRow->addWidget(RootBox, 1);
    rootRow->addWidget(ForgetButton);

    CaFileEdit = new QLineEdit(QString::fromStdString(current.access.caFile), this);
    CaFileEdit->setObjectName(QStringLiteral("CaFileEdit"));
    CaFileEdit->setPlaceholderText(tr("нет: только сертификаты системы"));
    CaFileEdit->setAccessibleName(tr("Файл центра сертификации"));
    CaFileButton = new QPushButton(tr("Выбрать…"), this);
    CaFileButton->setObjectName(QStringLiteral("CaFileButton"));
    connect(CaFileButton, &QPushButton::clicked, this, &SiteDialog::ChooseCaFile);
    auto* caRow = new QHBoxLayout;
    caRow->addWidget(CaFileEdit, 1);
    caRow->addWidget(CaFileButton);

    ProxyFromEnvironment =
        new QRadioButton(tr("как в окружении (http_proxy, https_proxy, no_proxy)"), this);
    ProxyFromEnvironment->setObjectName(QStringLiteral("ProxyFromEnvironment"));
    ProxyNone = new QRadioButton(tr("без прокси"), this);
    ProxyNone->setObjectName(QStringLiteral("ProxyNone"));
    ProxyGiven = new QRadioButton(tr("через прокси:"), this);
    ProxyGiven->setObjectName(QStringLiteral("ProxyGiven"));
    auto* group = new QButtonGroup(this);
    for (QRadioButton* button : {ProxyFromEnvironment, ProxyNone, ProxyGiven}) {
        group->addButton(button);
    }
    ProxyEdit = new QLineEdit(QString::fromStdString(current.access.proxy.url), this);
    ProxyEdit->setObjectName(QStringLiteral("ProxyEdit"));
    ProxyEdit->setPlaceholderText(QStringLiteral("http://proxy.example:3128"));
    ProxyEdit->setAccessibleName(tr("Адрес прокси"));
    switch (current.access.proxy.mode) {
        case ProxyChoice::Mode::FromEnvironment:
            ProxyFromEnvironment->setChecked(true);
            break;
        case ProxyChoice::Mode::Direct:
            ProxyNone->setChecked(true);
            break;
        case ProxyChoice::Mode::Given:
            ProxyGiven->setChecked(true);
            break;
    }
    // The initial state is set by hand because the button was checked before the signal below was
    // connected.
    ProxyEdit->setEnabled(ProxyGiven->isChecked());
    connect(ProxyGiven, &QRadioButton::toggled, ProxyEdit, &QLineEdit::setEnabled);
    auto* proxyRows = new QVBoxLayout;
    proxyRows->addWidget(ProxyFromEnvironment);
    proxyRows->addWidget(ProxyNone);
    auto* givenRow = new QHBoxLayout;
    givenRow->addWidget(ProxyGiven);
    givenRow->addWidget(ProxyEdit, 1);
    proxyRows->addLayout(givenRow);

    Problem = new QLabel(this);
    Problem->setObjectName(QStringLiteral("Problem"));
    // The message quotes what the user typed, which a label left to detect the format could render
    // as markup.
    Problem->setTextFormat(Qt::PlainText);
    Problem->setWordWrap(true);
    Problem->hide();

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(tr("Загрузить"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &SiteDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &SiteDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(tr("&Адрес сайта:"), rootRow);
    form->addRow(tr("&Центр сертификации:"), caRow);
    form->addRow(tr("Прокси:"), proxyRows);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Problem);
    layout->addWidget(Buttons);
    // A row made of a layout gets no buddy from QFormLayout, so without these two the labels' &
    // shortcuts would lead to no field.
    if (auto* rootLabel = qobject_cast<QLabel*>(form->labelForField(rootRow))) {
        rootLabel->setBuddy(RootBox);
    }
    if (auto* caLabel = qobject_cast<QLabel*>(form->labelForField(caRow))) {
        caLabel->setBuddy(CaFileEdit);
    }
}

SiteSettings SiteDialog::Chosen() const {
    SiteSettings site;
    const std::string typed = RootBox->currentText().trimmed().toStdString();
    // Text that does not parse is kept as typed, so that SiteProblem can reject it and quote it
    // back to the user.
    site.root = SiteRootOf(typed).value_or(typed);
    site.access.caFile = CaFileEdit->text().trimmed().toStdString();
    // With the environment button checked neither branch runs, and the proxy stays as SiteSettings
    // constructs it. A proxy address is returned only in Given mode; under the other choices the
    // field's text is left out.
    if (ProxyNone->isChecked()) {
        site.access.proxy.mode = ProxyChoice::Mode::Direct;
    } else if (ProxyGiven->isChecked()) {
        site.access.proxy = {.mode = ProxyChoice::Mode::Given,
                             .url = ProxyEdit->text().trimmed().toStdString()};
    }
    return site;
}

// Returns the items left in the drop-down, in order. A newly typed root is not among them, so a
// caller that wants it remembered has to add it from Chosen.
QStringList SiteDialog::RecentRoots() const {
    QStringList roots;
    for (int i = 0; i < RootBox->count(); ++i) {
        roots.append(RootBox->itemText(i));
    }
    return roots;
}

void SiteDialog::accept() {
    // On a problem the base accept is not reached, so the dialog stays open with its fields as
    // they were.
    if (const std::optional<std::string> problem = SiteProblem(Chosen())) {
        Problem->setText(QString::fromStdString(*problem));
        Problem->show();
        return;
    }
    QDialog::accept();
}

void SiteDialog::ForgetShown() {
    // Looks up the shown text, because typing does not move the current index: after picking item
    // 2 and typing another address, the index would still name item 2. Text that matches no item
    // removes nothing.
    const int index = RootBox->findText(RootBox->currentText());
    if (index >= 0) {
        RootBox->removeItem(index);
    }
}

void SiteDialog::ChooseCaFile() {
    const QString file =
        QFileDialog::getOpenFileName(this, tr("Центр сертификации"), CaFileEdit->text(),
                                     tr("Сертификаты PEM (*.pem *.crt);;Все файлы (*)"));
    // Cancelling the file dialog gives an empty string, which must not wipe the path already
    // entered.
    if (!file.isEmpty()) {
        CaFileEdit->setText(file);
    }
}

}  // namespace vr
