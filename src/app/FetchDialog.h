#pragma once
// The program's one progress window. For a fetch that takes a while: what is fetched, the
// attempt, the bytes so far, and "Отмена". For a run over many lists (no address): the step
// under way and a bar of the steps. It only shows; its owner decides when it appears and goes.

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <cstddef>

namespace vr {

class FetchDialog : public QDialog {
    Q_OBJECT
  public:
    // `address` in UTF-8, empty for a run of steps; `heading`, when not empty, is the first
    // line (e.g. "12 из 50: …").
    FetchDialog(const QString& heading, const QString& address, QWidget* parent = nullptr);

    void ShowProgress(int attempt, int maxAttempts, std::size_t bytes);
    // Step `done` of `count` is under way; `heading` says which.
    void ShowStep(int done, int count, const QString& heading);
    // A run's window: the page a step fetches slowly (`address` in UTF-8) under the run's
    // line, and gone again when that fetch has ended.
    void ShowPage(const QString& address);
    void HidePage();

    // Escape and the title bar's close button cancel too; the window stays until the fetch
    // has ended.
    void reject() override;

    QLabel* Heading = nullptr;
    QLabel* Address = nullptr;
    QLabel* Attempt = nullptr;
    QLabel* Bytes = nullptr;
    QProgressBar* Steps = nullptr;  // shown by ShowStep only
    QPushButton* CancelButton = nullptr;

  private:
    void SetAddress(const QString& address);
    QWidget* pageLines_[4] = {};  // caption, address, attempt, bytes

  signals:
    void cancelled();
};

}  // namespace vr
