/*
 * Copies text one code point at a time, keeping the source bytes of what passes and writing U+FFFD
 * for what does not.
 */
#include "text/TerminalText.h"

#include <optional>

#include "text/Cp1251.h"

namespace vr {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsControl(char32_t cp) {
    return (cp < 0x20 && cp != '\t' && cp != '\n') || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

std::string PrintableText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        // The loop ends because `i` moves on, so DecodeUtf8 has to advance it on malformed input
        // too.
        const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
        if (!cp || IsControl(*cp)) {
            AppendUtf8(out, kReplacement);
        } else {
            out.append(utf8.substr(start, i - start));
        }
    }
    return out;
}

}  // namespace vr
