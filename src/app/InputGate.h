#pragma once
// Installed on the application while a progress window is up (a page fetch, the run over all
// specialties): paints and timers go on, user input reaches only the progress window, and a
// close of any other window calls `cancel` and is repeated once the gate is gone, so that the
// window closes as soon as what it waited for has ended.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace vr {

class InputGate : public QObject {
  public:
    explicit InputGate(std::function<void()> cancel);
    ~InputGate() override;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    // The progress window, which alone gets input; none before it shows.
    void SetDialog(QWidget* dialog) { dialog_ = dialog; }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

  private:
    bool InDialog(const QObject* receiver) const;

    std::function<void()> cancel_;
    QPointer<QWidget> dialog_;  // a QWidget still while it is being destroyed
    std::vector<QPointer<QWidget>> toClose_;
};

}  // namespace vr
