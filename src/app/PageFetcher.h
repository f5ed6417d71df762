#pragma once
// The window's page source: each fetch runs on a worker thread while the window's thread
// goes on painting. User input to every other window is dropped meanwhile (an InputGate);
// what comes another way, such as a screen reader's action, the window's CommandGate turns
// away. Closing a window cancels the fetch and closes it once the fetch has ended. A fetch
// that takes longer than kQuietTime shows a FetchDialog, whose "Отмена" makes the fetch throw
// FetchCancelled.

#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/FetchDialog.h"
#include "site/HttpClient.h"
#include "site/PageSource.h"

namespace vr {

class PageFetcher {
  public:
    // A shorter fetch shows no progress window at all.
    static constexpr std::chrono::milliseconds kQuietTime{300};

    explicit PageFetcher(HttpLimits limits = {});
    ~PageFetcher();
    PageFetcher(const PageFetcher&) = delete;
    PageFetcher& operator=(const PageFetcher&) = delete;

    // Fetch, as a page source for a session; the fetcher must outlive it.
    PageSource Source();
    // The page at `address` (Windows-1251), as HttpClient::FetchPage gives it.
    std::string Fetch(const std::string& address);

    // The Content-Encoding and the SHA-256 of the page the last fetch gave (HttpClient's), for
    // the session's warnings and its history; empty and none after a failed fetch.
    const std::string& LastContentEncoding() const { return lastEncoding_; }
    const std::optional<Sha256Digest>& LastBodySha256() const { return lastDigest_; }

    // How the fetches that follow reach the site (HttpClient::SetAccess).
    void SetAccess(SiteAccess access) { client_.SetAccess(std::move(access)); }

    // An extra first line of the progress window of the fetches that follow; empty: none.
    void SetHeading(const QString& heading) { heading_ = heading; }
    // A run's own progress window, in which the slow fetches that follow show their page
    // instead of opening one of their own; none: each opens its own.
    void SetHost(FetchDialog* host) { host_ = host; }

    // Whether a fetch of this fetcher is running.
    bool Running() const { return running_ > 0; }
    // The progress window of the running fetch, while it is shown.
    FetchDialog* ShownDialog() const { return shownDialog_.data(); }

  private:
    HttpClient client_;
    QString heading_;
    int running_ = 0;                    // fetches under way; the window's thread only
    QPointer<FetchDialog> shownDialog_;  // of the innermost fetch
    std::string lastEncoding_;
    std::optional<Sha256Digest> lastDigest_;
    QPointer<FetchDialog> host_;
};

}  // namespace vr
