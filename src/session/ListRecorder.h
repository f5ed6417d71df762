#pragma once
// What a session keeps of the lists it loads, and gives back when a page cannot be fetched.
// The session only sees this seam; the program puts the history store (store/History.h)
// behind it. Neither call may throw or stop the command that made it.

#include <functional>
#include <optional>
#include <string>

#include "store/History.h"

namespace vr {

// A page as the history last saw it.
struct StoredPage {
    UtcTime fetched;
    std::string bytes;
};

class ListRecorder {
  public:
    virtual ~ListRecorder() = default;
    // One page fetched or file loaded, with its parsed lines. Never throws.
    virtual void Record(const PageRecord& page) noexcept = 0;
    // The newest stored version of a list; none when there is none or it cannot be read.
    virtual std::optional<StoredPage> Newest(const ListIdentity& list) noexcept = 0;
};

// Asked when the page at `address` (Windows-1251) cannot be fetched (`failure`, UTF-8) and
// the history holds a version fetched at `fetched`: true shows that version instead.
using StoredPageChoice =
    std::function<bool(const std::string& address, UtcTime fetched, const std::string& failure)>;

// The history store behind the seam. What goes wrong is said once through `say` (UTF-8, one
// line): the notice of opening (a file set aside, a newer or unusable file) or the first
// failure to record; later failures are silent, and the commands go on.
class HistoryRecorder : public ListRecorder {
  public:
    using Say = std::function<void(const std::string& utf8)>;
    HistoryRecorder(History history, Say say);

    void Record(const PageRecord& page) noexcept override;
    std::optional<StoredPage> Newest(const ListIdentity& list) noexcept override;

    History& Store() { return history_; }
    const History& Store() const { return history_; }

  private:
    void SayOnce(const std::string& text) noexcept;

    History history_;
    Say say_;
    bool said_ = false;
};

}  // namespace vr
