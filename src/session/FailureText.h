#pragma once
// How a failure reads wherever it is shown: the window's message box and the command line's
// standard error say the same words.

#include <string>
#include <string_view>

namespace vr {

// The exception's message (UTF-8) with a full stop added when its last character sorts after
// ".".
std::string FailureText(std::string_view message);

}  // namespace vr
