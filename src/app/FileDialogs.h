#pragma once
// The window's file dialogs. Both are Qt's own dialog rather than the desktop's: the list
// dialog carries a row of the files opened lately, which a desktop dialog has no room for,
// and both behave alike on every desktop (and can be driven by the tests).

#include <QComboBox>
#include <QFileDialog>
#include <QStringList>
#include <filesystem>

namespace vr {

// A path as the file system names it (the local 8-bit encoding); empty stays empty.
std::filesystem::path LocalPath(const QString& path);

// "Открыть список 1…" / "Открыть список 2…": one existing file, starting in `folder`, with
// "Недавние:" offering `recentFiles` (newest first); choosing one of them opens it at once.
class ListFileDialog : public QFileDialog {
    Q_OBJECT
  public:
    ListFileDialog(int list, const QString& folder, const QStringList& recentFiles,
                   QWidget* parent = nullptr);

    // The file chosen: the recent one picked, else the one the dialog selected; empty when
    // none.
    QString ChosenFile() const;

    QComboBox* RecentBox = nullptr;  // its first item is a blank "choose one"

  private:
    void RecentChosen(int index);

    QString recentChosen_;
};

// "Папка результатов…": one existing folder, starting in `folder`.
class ResultsFolderDialog : public QFileDialog {
    Q_OBJECT
  public:
    explicit ResultsFolderDialog(const QString& folder, QWidget* parent = nullptr);
};

}  // namespace vr
