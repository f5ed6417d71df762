/*
 * Runs a blocking page download on a worker thread while a local event loop keeps the window's
 * thread painting. The two meet in a Transfer: the worker reports progress and leaves its result
 * there, and the window's thread polls it by timer and can ask for a cancel. Fetch returns or
 * throws only after the worker has been joined, so a caller sees an ordinary synchronous call. The
 * result's encoding and digest are kept for the getters until the next fetch ends.
 */
#include "app/PageFetcher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>

#include "app/InputGate.h"
#include "app/OverrideCursor.h"
#include "text/Cp1251.h"

namespace vr {

namespace {

// How often the window's thread looks at the worker.
constexpr std::chrono::milliseconds kTick{20};

// What the worker and the window's thread share.
struct Transfer {
    std::atomic<bool> cancel{false};
    // Set last by the worker. The atomic store makes the plain fields below visible to the thread
    // that reads it as true, which is why they need no lock.
    std::atomic<bool> done{false};
    std::atomic<int> attempt{1};
    std::atomic<int> maxAttempts{1};
    std::atomic<std::size_t> bytes{0};
    std::string page;                    // written by the worker before `done`
    std::string encoding;                // likewise: the page's Content-Encoding
    std::optional<Sha256Digest> digest;  // likewise: its SHA-256
    std::exception_ptr failure;          // likewise
};

// Ends the worker on every way out: a fetch the window no longer waits for is cancelled.
class Joiner {
  public:
    Joiner(Transfer& transfer, std::thread& worker, int& running)
        : transfer_(transfer), worker_(worker), running_(running) {
        // A count and not a flag, so that a fetch started within another's event loop leaves
        // Running() true until both have ended.
        ++running_;
    }
    ~Joiner() {
        if (!transfer_.done) {
            transfer_.cancel = true;  // e.g. the application is quitting
        }
        // A std::thread destroyed while joinable ends the program, so the join must happen on
        // every path. The cancel comes first, or this would wait for the whole download.
        worker_.join();
        --running_;
    }
    Joiner(const Joiner&) = delete;
    Joiner& operator=(const Joiner&) = delete;

  private:
    Transfer& transfer_;
    std::thread& worker_;
    int& running_;
};

}  // namespace

PageFetcher::PageFetcher(HttpLimits limits) : client_(limits) {}

PageFetcher::~PageFetcher() = default;

PageSource PageFetcher::Source() {
    return [this](const std::string& address) { return Fetch(address); };
}

std::string PageFetcher::Fetch(const std::string& address) {
    auto transfer = std::make_shared<Transfer>();
    std::thread worker([this, transfer, address] {
        try {
            transfer->page = client_.FetchPage(address, [&](const FetchProgress& progress) {
                transfer->attempt = progress.attempt;
                transfer->maxAttempts = progress.maxAttempts;
                transfer->bytes = progress.bytes;
                // The worker notices a cancel only when the client reports progress; returning
                // false tells the client to stop.
                return !transfer->cancel.load();
            });
            transfer->encoding = client_.LastContentEncoding();
            transfer->digest = client_.LastBodySha256();
        } catch (...) {
            // An exception that left the thread function would end the program, so it is carried
            // over and thrown again in Fetch.
            transfer->failure = std::current_exception();
        }
        transfer->done = true;
    });

    {
        // Declared first and therefore destroyed last: the gate and the window are gone by the
        // time the worker is joined.
        const Joiner joiner(*transfer, worker, running_);
        InputGate gate([&transfer] { transfer->cancel = true; });
        std::unique_ptr<FetchDialog> own;  // none while a run's window hosts the page
        FetchDialog* dialog = nullptr;
        QMetaObject::Connection hostCancel;
        std::unique_ptr<OverrideCursor> arrow;  // over the progress window, no busy one
        QEventLoop loop;
        QElapsedTimer clock;
        clock.start();
        if (host_) {
            // The run's window is up already: its "Отмена" stops this fetch at once, a cancel
            // made before it started included.
            hostCancel = QObject::connect(host_.data(), &FetchDialog::cancelled, &loop,
                                          [&transfer] { transfer->cancel = true; });
            // A disabled button is the sign that the run was cancelled earlier, when this fetch
            // wasn't connected to the signal yet.
            if (!host_->CancelButton->isEnabled()) {
                transfer->cancel = true;
            }
            gate.SetDialog(host_.data());
        }
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (transfer->done) {
                loop.quit();
                return;
            }
            // Checked at each 20 ms tick, so the window appears at the first tick from 300 ms on.
            // The null check makes this happen once per fetch.
            if (dialog == nullptr && clock.elapsed() >= kQuietTime.count()) {
                const QString shown = QString::fromStdString(Cp1251ToUtf8(address));
                if (host_) {
                    dialog = host_.data();
                    dialog->ShowPage(shown);
                } else {
                    own = std::make_unique<FetchDialog>(heading_, shown,
                                                        QApplication::activeWindow());
                    dialog = own.get();
                    QObject::connect(dialog, &FetchDialog::cancelled, &loop,
                                     [&transfer] { transfer->cancel = true; });
                }
                gate.SetDialog(dialog);
                shownDialog_ = dialog;
                arrow = std::make_unique<OverrideCursor>(Qt::ArrowCursor);
                dialog->show();
            }
            if (dialog != nullptr) {
                dialog->ShowProgress(transfer->attempt, transfer->maxAttempts, transfer->bytes);
            }
        });
        tick.start(kTick);
        // Skips the loop if the worker has already finished. If it finishes just after this check,
        // the next tick ends the loop.
        if (!transfer->done) {
            loop.exec();
        }
        shownDialog_.clear();
        // The host outlives this fetch, so the connection made for it is cut here; without a host
        // the handle is empty and this does nothing.
        QObject::disconnect(hostCancel);
        // The host is tracked by a QPointer: if it was destroyed during the fetch, the comparison
        // fails and the dangling pointer isn't used.
        if (dialog != nullptr && dialog == host_.data()) {
            dialog->HidePage();
        }
        own.reset();
    }

    // Read only after the block above has joined the worker. A failed fetch clears the kept
    // encoding and digest, so they can't be taken for those of an earlier page.
    if (transfer->failure) {
        lastEncoding_.clear();
        lastDigest_.reset();
        std::rethrow_exception(transfer->failure);
    }
    lastEncoding_ = std::move(transfer->encoding);
    lastDigest_ = transfer->digest;
    return std::move(transfer->page);
}

}  // namespace vr
