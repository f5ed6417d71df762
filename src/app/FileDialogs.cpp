#include "app/FileDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace vr {

std::filesystem::path LocalPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

ListFileDialog::ListFileDialog(int list, const QString& folder, const QStringList& recentFiles,
                               QWidget* parent)
    : QFileDialog(parent, tr("Открыть список %1").arg(list), folder) {
    setObjectName(QStringLiteral("ListFileDialog"));
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters({tr("Списки (*.txt)"), tr("Все файлы (*)")});
    // The folders of the recent files are also in the "look in" history.
    QStringList folders;
    for (const QString& file : recentFiles) {
        const QString dir = QFileInfo(file).absolutePath();
        if (!folders.contains(dir)) {
            folders.append(dir);
        }
    }
    setHistory(folders);

    RecentBox = new QComboBox(this);
    RecentBox->setObjectName(QStringLiteral("RecentBox"));
    RecentBox->addItem(QString());
    RecentBox->addItems(recentFiles);
    RecentBox->setEnabled(!recentFiles.isEmpty());
    auto* caption = new QLabel(tr("&Недавние:"), this);
    caption->setBuddy(RecentBox);
    RecentBox->setAccessibleName(tr("Недавние файлы"));
    // Qt's own dialog lays out its rows on a grid: one more row under "Files of type".
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(caption, row, 0);
        grid->addWidget(RecentBox, row, 1, 1, grid->columnCount() - 1);
    }
    connect(RecentBox, &QComboBox::activated, this, &ListFileDialog::RecentChosen);
}

void ListFileDialog::RecentChosen(int index) {
    if (index <= 0) {
        return;
    }
    // Taken as it is: the file was opened before, and a file gone since is said when the
    // list is loaded, as for any other file.
    recentChosen_ = RecentBox->itemText(index);
    done(QDialog::Accepted);
}

QString ListFileDialog::ChosenFile() const {
    if (!recentChosen_.isEmpty()) {
        return recentChosen_;
    }
    return selectedFiles().value(0);
}

ResultsFolderDialog::ResultsFolderDialog(const QString& folder, QWidget* parent)
    : QFileDialog(parent, tr("Папка результатов"), folder) {
    setObjectName(QStringLiteral("ResultsFolderDialog"));
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ShowDirsOnly);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
}

}  // namespace vr
