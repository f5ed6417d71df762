#pragma once
// The small modal window of a fetch that takes a while: what is fetched, the attempt, the
// bytes so far, and "Отмена". It only shows; the fetcher decides when it appears and goes.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <cstddef>

namespace vr {

class FetchDialog : public QDialog {
    Q_OBJECT
  public:
    // `address` in UTF-8; `heading`, when not empty, is the first line (e.g. "12 из 50: …").
    FetchDialog(const QString& heading, const QString& address, QWidget* parent = nullptr);

    void ShowProgress(int attempt, int maxAttempts, std::size_t bytes);

    // Escape and the title bar's close button cancel too; the window stays until the fetch
    // has ended.
    void reject() override;

    QLabel* Heading = nullptr;
    QLabel* Address = nullptr;
    QLabel* Attempt = nullptr;
    QLabel* Bytes = nullptr;
    QPushButton* CancelButton = nullptr;

  signals:
    void cancelled();
};

}  // namespace vr
