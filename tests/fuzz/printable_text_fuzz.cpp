// Text on its way to a terminal: whatever goes in, what comes out is valid UTF-8 without a
// control character but tab and line feed, and printable text goes through unchanged.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "text/Cp1251.h"
#include "text/TerminalText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string printable = vr::PrintableText(text);
    VR_FUZZ_CHECK(vr::IsValidUtf8(printable));
    bool changed = false;
    std::size_t i = 0;
    while (i < printable.size()) {
        const std::optional<char32_t> cp = vr::DecodeUtf8(printable, i);
        VR_FUZZ_CHECK(cp.has_value());
        VR_FUZZ_CHECK(*cp >= 0x20 || *cp == '\t' || *cp == '\n');
        VR_FUZZ_CHECK(*cp < 0x7F || *cp > 0x9F);
        changed = changed || *cp == 0xFFFD;
    }
    // Nothing to replace: the text comes back as it was.
    if (!changed) {
        VR_FUZZ_CHECK(printable == text);
    }
    VR_FUZZ_CHECK(vr::PrintableText(printable) == printable);
    return 0;
}
