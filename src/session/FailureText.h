#pragma once
// How a failure reads wherever it is shown: the window's message box and the command line's
// standard error say the same words.

#include <string>
#include <string_view>

namespace vr {

// What a failed memory request says, in the window and on the command line.
inline constexpr char kOutOfMemory[] = "Not enough memory for this command";

// The exception's message (UTF-8) with a full stop added when its last character sorts after
// ".".
std::string FailureText(std::string_view message);

}  // namespace vr
