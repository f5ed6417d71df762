#include "app/PageFetcher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#include "app/OverrideCursor.h"
#include "text/Cp1251.h"

namespace vr {

namespace {

// How often the window's thread looks at the worker.
constexpr std::chrono::milliseconds kTick{20};

int running = 0;                    // fetches under way; the window's thread only
QPointer<FetchDialog> shownDialog;  // of the innermost fetch

// What the worker and the window's thread share.
struct Transfer {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::atomic<int> attempt{1};
    std::atomic<int> maxAttempts{1};
    std::atomic<std::size_t> bytes{0};
    std::string page;            // written by the worker before `done`
    std::exception_ptr failure;  // likewise
};

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

// Installed on the application while a fetch runs: paints and timers go on, input reaches
// only the progress window, and a close of any other window cancels the fetch and is
// repeated once the fetch has ended.
class InputGate : public QObject {
  public:
    explicit InputGate(Transfer& transfer) : transfer_(transfer) { qApp->installEventFilter(this); }
    ~InputGate() override {
        qApp->removeEventFilter(this);
        for (const QPointer<QWidget>& window : toClose_) {
            if (window) {
                QTimer::singleShot(0, window.data(), [w = window] {
                    if (w) {
                        w->close();
                    }
                });
            }
        }
    }
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    void SetDialog(FetchDialog* dialog) { dialog_ = dialog; }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (InDialog(receiver)) {
            return false;
        }
        if (event->type() == QEvent::Close && IsMainKind(receiver)) {
            transfer_.cancel = true;
            toClose_.emplace_back(static_cast<QWidget*>(receiver));
            event->ignore();
            return true;
        }
        return IsUserInput(event->type());
    }

  private:
    // A window a person closes: no popup list, no tooltip.
    static bool IsMainKind(QObject* receiver) {
        if (!receiver->isWidgetType()) {
            return false;
        }
        const Qt::WindowType type = static_cast<QWidget*>(receiver)->windowType();
        return type == Qt::Window || type == Qt::Dialog;
    }
    bool InDialog(QObject* receiver) const {
        if (dialog_ == nullptr) {
            return false;
        }
        if (receiver->isWidgetType()) {
            return static_cast<QWidget*>(receiver)->window() == dialog_;
        }
        return receiver == dialog_->windowHandle();
    }

    Transfer& transfer_;
    QPointer<QWidget> dialog_;  // a QWidget still while it is being destroyed
    std::vector<QPointer<QWidget>> toClose_;
};

// Ends the worker on every way out: a fetch the window no longer waits for is cancelled.
class Joiner {
  public:
    Joiner(Transfer& transfer, std::thread& worker) : transfer_(transfer), worker_(worker) {
        ++running;
    }
    ~Joiner() {
        if (!transfer_.done) {
            transfer_.cancel = true;  // e.g. the application is quitting
        }
        worker_.join();
        --running;
    }
    Joiner(const Joiner&) = delete;
    Joiner& operator=(const Joiner&) = delete;

  private:
    Transfer& transfer_;
    std::thread& worker_;
};

}  // namespace

PageFetcher::PageFetcher(HttpLimits limits) : client_(limits) {}

PageFetcher::~PageFetcher() = default;

PageSource PageFetcher::Source() {
    return [this](const std::string& address) { return Fetch(address); };
}

bool PageFetcher::Running() {
    return running > 0;
}

FetchDialog* PageFetcher::ShownDialog() {
    return shownDialog.data();
}

std::string PageFetcher::Fetch(const std::string& address) {
    auto transfer = std::make_shared<Transfer>();
    std::thread worker([this, transfer, address] {
        try {
            transfer->page = client_.FetchPage(address, [&](const FetchProgress& progress) {
                transfer->attempt = progress.attempt;
                transfer->maxAttempts = progress.maxAttempts;
                transfer->bytes = progress.bytes;
                return !transfer->cancel.load();
            });
        } catch (...) {
            transfer->failure = std::current_exception();
        }
        transfer->done = true;
    });

    {
        const Joiner joiner(*transfer, worker);
        InputGate gate(*transfer);
        std::unique_ptr<FetchDialog> dialog;
        std::unique_ptr<OverrideCursor> arrow;  // over the progress window, no busy one
        QEventLoop loop;
        QElapsedTimer clock;
        clock.start();
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (transfer->done) {
                loop.quit();
                return;
            }
            if (!dialog && clock.elapsed() >= kQuietTime.count()) {
                dialog = std::make_unique<FetchDialog>(
                    heading_, QString::fromStdString(Cp1251ToUtf8(address)),
                    QApplication::activeWindow());
                QObject::connect(dialog.get(), &FetchDialog::cancelled, &loop,
                                 [&transfer] { transfer->cancel = true; });
                gate.SetDialog(dialog.get());
                shownDialog = dialog.get();
                arrow = std::make_unique<OverrideCursor>(Qt::ArrowCursor);
                dialog->show();
            }
            if (dialog) {
                dialog->ShowProgress(transfer->attempt, transfer->maxAttempts, transfer->bytes);
            }
        });
        tick.start(kTick);
        if (!transfer->done) {
            loop.exec();
        }
        shownDialog.clear();
        dialog.reset();
    }

    if (transfer->failure) {
        std::rethrow_exception(transfer->failure);
    }
    return std::move(transfer->page);
}

}  // namespace vr
