#pragma once
// "История…": where the window keeps the history of the lists it loads, or that it keeps none.
// The dialog shows the file in use and its size and only says what was chosen; the window
// remembers the choice and reopens its history at once.

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vr {

// A size as the dialog says it: "0 байт", "512 байт", "1,5 КБ", "60,0 МБ", "1,2 ГБ".
QString DataSizeText(std::uintmax_t bytes);

// The bytes the history takes on disk: its file and the write-ahead log beside it.
std::uintmax_t HistoryFileSize(const std::filesystem::path& file);

// "Выбрать…" of "История…": a new or an existing file (an existing history is kept and
// added to, never overwritten).
class HistoryFileDialog : public QFileDialog {
    Q_OBJECT
  public:
    HistoryFileDialog(const QString& file, QWidget* parent = nullptr);
};

class HistoryDialog : public QDialog {
    Q_OBJECT
  public:
    struct Choice {
        bool enabled = true;
        std::filesystem::path file;  // absolute
    };

    // `inUse`: the file the window records into now (none: the history is off), `usable`
    // false when that file could not be opened; `named`: the file the settings name, shown
    // when the history is off; `standard`: the default file, which "По умолчанию" puts back.
    HistoryDialog(const std::optional<std::filesystem::path>& inUse, bool usable,
                  const std::filesystem::path& named, const std::filesystem::path& standard,
                  QWidget* parent = nullptr);

    Choice Chosen() const;
    // Closes only when the choice can be tried; otherwise says what is wrong in Problem.
    void accept() override;

    // The controls, for reading and driving.
    QLabel* Where = nullptr;               // the file in use and its size, or that there is none
    QCheckBox* EnabledBox = nullptr;       // "Вести историю"
    QLineEdit* FileEdit = nullptr;         // the file to record into
    QPushButton* ChooseButton = nullptr;   // "Выбрать…": HistoryFileDialog
    QPushButton* DefaultButton = nullptr;  // "По умолчанию"
    QLabel* Problem = nullptr;
    QDialogButtonBox* Buttons = nullptr;

  private:
    void ChooseFile();
    std::optional<QString> ProblemOfChoice() const;

    std::filesystem::path standard_;
};

}  // namespace vr
