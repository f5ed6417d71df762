#pragma once
// What the page readers need of the site: a page address in, the body out (never empty;
// throws std::runtime_error when the page cannot be had). The window passes its one
// HttpClient; tests pass canned pages.

#include <functional>
#include <string>

namespace vr {

using PageSource = std::function<std::string(const std::string& address)>;

}  // namespace vr
