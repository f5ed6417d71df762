#pragma once
// Text from outside (a site's titles and answers, addresses, file names) on its way to a
// terminal or into a message.

#include <string>
#include <string_view>

namespace vr {

// `utf8` with every control character (C0 but tab and line feed, DEL, and C1 U+0080-U+009F)
// and every malformed UTF-8 sequence replaced by U+FFFD, so that a page cannot move the
// cursor, retitle the terminal or clear the screen. Everything else is kept as it is.
std::string PrintableText(std::string_view utf8);

}  // namespace vr
