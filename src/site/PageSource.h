#pragma once
// What the page readers need of the site: a page address in, the body out (never empty;
// throws std::runtime_error when the page cannot be had, FetchCancelled when the user stopped
// the fetch). The window passes its one HttpClient; tests pass canned pages.

#include <functional>
#include <stdexcept>
#include <string>

namespace vr {

using PageSource = std::function<std::string(const std::string& address)>;

// The user stopped the fetch. Still a failure for whoever only knows runtime_error; the
// window ends the command without a message.
class FetchCancelled : public std::runtime_error {
  public:
    explicit FetchCancelled(const std::string& addressUtf8)
        : std::runtime_error("The fetch of \"" + addressUtf8 + "\" was cancelled") {}
};

}  // namespace vr
