/*
 * Shows where the history is recorded now and lets a person choose another file or switch
 * recording off. The constructor fills the controls from the state it is given, and ChooseFile()
 * and the default button only rewrite FileEdit. On "Применить", accept() asks ProblemOfChoice()
 * and either shows its sentence in Problem and stays open or lets QDialog close. The caller then
 * reads Chosen(), which looks at the same two controls that were checked.
 */
#include "app/HistoryDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>
#include <initializer_list>
#include <iterator>
#include <system_error>

#include "session/RussianPlural.h"

namespace vr {

namespace {

// Inverse of PathOf(): both go through Qt's file-name encoding, and they must stay a pair, or the
// name shown in FileEdit would lead to another file when it is read back.
QString PathText(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

std::filesystem::path PathOf(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

}  // namespace

// Divides by 1024 until the number is below 1024: 1572864 bytes become 1536 КБ and then "1,5 МБ".
// Sizes under 1024 stay whole and need the noun in the right plural form.
QString DataSizeText(std::uintmax_t bytes) {
    if (bytes < 1024) {
        return QString::fromStdString(CountWithNoun(bytes, "байт", "байта", "байт"));
    }
    static const char* const kUnits[] = {"КБ", "МБ", "ГБ", "ТБ"};
    double size = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // The test on `unit` keeps the index inside kUnits; from ТБ on only the number grows.
    while (size >= 1024 && unit + 1 < std::size(kUnits)) {
        size /= 1024;
        ++unit;
    }
    // One decimal with the Russian comma, whatever the machine's locale.
    return QLocale(QLocale::Russian, QLocale::Russia).toString(size, 'f', 1) + QLatin1Char(' ') +
           QString::fromUtf8(kUnits[unit]);
}

// The log's name is the whole file name with "-wal" added, so "h.sqlite" has "h.sqlite-wal". A
// part whose size cannot be read, such as a log that does not exist, counts as nothing; the
// overload with an error code is what keeps that from throwing.
std::uintmax_t HistoryFileSize(const std::filesystem::path& file) {
    std::uintmax_t total = 0;
    for (const std::filesystem::path& part :
         {file, std::filesystem::path(file.native() + "-wal")}) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(part, error);
        if (!error) {
            total += size;
        }
    }
    return total;
}

HistoryFileDialog::HistoryFileDialog(const QString& file, QWidget* parent)
    : QFileDialog(parent, tr("Файл истории"), QFileInfo(file).absolutePath()) {
    setObjectName(QStringLiteral("HistoryFileDialog"));
    setOption(QFileDialog::DontUseNativeDialog);
    // An existing history is added to, so choosing one is no overwrite to confirm.
    setOption(QFileDialog::DontConfirmOverwrite);
    // Accepts a name that does not exist yet, which a new history needs.
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptSave);
    setNameFilters({tr("История (*.sqlite)"), tr("Все файлы (*)")});
    // Completes a name typed without a suffix: "history" becomes "history.sqlite".
    setDefaultSuffix(QStringLiteral("sqlite"));
    selectFile(QFileInfo(file).fileName());
}

HistoryDialog::HistoryDialog(const std::optional<std::filesystem::path>& inUse, bool usable,
                             const std::filesystem::path& named,
                             const std::filesystem::path& standard, QWidget* parent)
    : QDialog(parent), standard_(standard) {
    setObjectName(QStringLiteral("HistoryDialog"));
    setWindowTitle(tr("История"));

    Where = new QLabel(this);
    Where->setObjectName(QStringLiteral("Where"));
    // Plain text, so that a path with characters such as "<b>" is shown as it is and not read as
    // markup.
    Where->setTextFormat(Qt::PlainText);
    Where->setWordWrap(true);
    Where->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The order of the cases matters: `inUse` may be read only after the first test, and the size
    // is asked only for a file that opened and exists.
    if (!inUse) {
        Where->setText(tr("Сейчас история не ведётся."));
    } else if (!usable) {
        Where->setText(
            tr("История не ведётся: файл «%1» открыть не удалось.").arg(PathText(*inUse)));
    } else if (std::error_code error; !std::filesystem::exists(*inUse, error)) {
        Where->setText(tr("История пишется в файл «%1»; его ещё нет.").arg(PathText(*inUse)));
    } else {
        Where->setText(tr("История пишется в файл «%1», %2.")
                           .arg(PathText(*inUse), DataSizeText(HistoryFileSize(*inUse))));
    }

    EnabledBox = new QCheckBox(tr("&Вести историю загруженных списков"), this);
    EnabledBox->setObjectName(QStringLiteral("EnabledBox"));
    EnabledBox->setChecked(inUse.has_value());

    // With the history off the named file is filled in all the same, so ticking the box is enough
    // to use it.
    FileEdit = new QLineEdit(PathText(inUse ? *inUse : named), this);
    FileEdit->setObjectName(QStringLiteral("FileEdit"));
    FileEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    FileEdit->setAccessibleName(tr("Файл истории"));
    ChooseButton = new QPushButton(tr("Выбрать…"), this);
    ChooseButton->setObjectName(QStringLiteral("ChooseButton"));
    connect(ChooseButton, &QPushButton::clicked, this, &HistoryDialog::ChooseFile);
    DefaultButton = new QPushButton(tr("По умолчанию"), this);
    DefaultButton->setObjectName(QStringLiteral("DefaultButton"));
    DefaultButton->setToolTip(PathText(standard_));
    connect(DefaultButton, &QPushButton::clicked, this,
            [this] { FileEdit->setText(PathText(standard_)); });
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FileEdit, 1);
    fileRow->addWidget(ChooseButton);
    fileRow->addWidget(DefaultButton);
    // toggled() comes only with a change, so the starting state has to be set by hand beside the
    // connection.
    for (QWidget* part : std::initializer_list<QWidget*>{FileEdit, ChooseButton, DefaultButton}) {
        part->setEnabled(EnabledBox->isChecked());
        connect(EnabledBox, &QCheckBox::toggled, part, &QWidget::setEnabled);
    }

    Problem = new QLabel(this);
    Problem->setObjectName(QStringLiteral("Problem"));
    Problem->setTextFormat(Qt::PlainText);
    Problem->setWordWrap(true);
    Problem->hide();

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(tr("Применить"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &HistoryDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &HistoryDialog::reject);

    auto* form = new QFormLayout;
    auto* fileLabel = new QLabel(tr("&Файл:"), this);
    fileLabel->setBuddy(FileEdit);
    form->addRow(fileLabel, fileRow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Where);
    layout->addWidget(EnabledBox);
    layout->addLayout(form);
    layout->addWidget(Problem);
    layout->addWidget(Buttons);
}

// A relative name is taken from the current directory: "h.sqlite" typed in /home/u gives
// /home/u/h.sqlite. Empty text gives an empty path, which accept() lets through only while the box
// is clear.
HistoryDialog::Choice HistoryDialog::Chosen() const {
    const QString typed = FileEdit->text().trimmed();
    return {.enabled = EnabledBox->isChecked(),
            .file = typed.isEmpty() ? std::filesystem::path()
                                    : PathOf(QFileInfo(typed).absoluteFilePath())};
}

// Returns nothing when the choice can be tried. It catches an empty name and a folder; whether the
// file opens as a history is not tested here.
std::optional<QString> HistoryDialog::ProblemOfChoice() const {
    if (!EnabledBox->isChecked()) {
        return std::nullopt;  // the file is kept as it is, and not used
    }
    const QString typed = FileEdit->text().trimmed();
    if (typed.isEmpty()) {
        return tr("Укажите файл истории или выключите её.");
    }
    if (QFileInfo(typed).isDir()) {
        return tr("«%1» — папка; история нужна в файле.").arg(typed);
    }
    return std::nullopt;
}

void HistoryDialog::accept() {
    if (const std::optional<QString> problem = ProblemOfChoice()) {
        Problem->setText(*problem);
        Problem->show();
        return;
    }
    QDialog::accept();
}

// Cancelling leaves the typed name untouched.
void HistoryDialog::ChooseFile() {
    HistoryFileDialog dialog(FileEdit->text().trimmed(), this);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        FileEdit->setText(dialog.selectedFiles().front());
    }
}

}  // namespace vr
