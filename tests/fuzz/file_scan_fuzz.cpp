// The text-file import on any file's bytes, the way the import reads them: the first NUL
// ends the text, the encoding is decided (valid UTF-8 with a non-ASCII character, or a
// byte-order mark, is converted), the line breaks become CR LF, and the scan makes the list
// lines. The decision is checked against the UTF-8 rule, the scan against a plain reading of
// its rules, and every list line against its shape.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "import/FileImport.h"
#include "support/ReferenceReadings.h"
#include "text/Cp1251.h"
#include "text/ListPane.h"

namespace {

using vr::test::IsNameLetter;
using vr::test::IsScoreCharacter;

// The code points of a valid UTF-8 text.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        for (std::size_t k = 1; k < n; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

void CheckDecoded(std::string_view raw, const std::string& decoded) {
    const bool bom = raw.starts_with("\xEF\xBB\xBF");
    bool ascii = true;
    for (const char c : raw)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!bom && (ascii || !vr::IsValidUtf8(raw))) {
        VR_FUZZ_CHECK(decoded == raw);
        return;
    }
    const std::string_view utf8 = bom ? raw.substr(3) : raw;
    if (!vr::IsValidUtf8(utf8))
        return;  // a broken file after a byte-order mark: replacement characters
    // One byte per character; a character the code page lacks becomes "?".
    const std::vector<char32_t> points = CodePoints(utf8);
    VR_FUZZ_CHECK(decoded.size() == points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        const std::optional<unsigned char> byte = vr::UnicodeToCp1251(points[k]);
        VR_FUZZ_CHECK(static_cast<unsigned char>(decoded[k]) == (byte ? *byte : '?'));
    }
}

// "%-5d" running number, "%-7s" score of score characters, then a name: one to three runs
// of letters with a single space in place of each of up to two non-letters.
void CheckLine(const std::string& line, int number) {
    std::string prefix = std::to_string(number);
    prefix.resize(std::max<std::size_t>(prefix.size(), 5), ' ');
    VR_FUZZ_CHECK(line.starts_with(prefix));
    std::size_t i = prefix.size();
    const std::size_t scoreStart = i;
    while (i < line.size() && IsScoreCharacter(line[i]))
        ++i;
    for (; i < scoreStart + 7; ++i)
        VR_FUZZ_CHECK(i < line.size() && line[i] == ' ');
    VR_FUZZ_CHECK(i < line.size() && IsNameLetter(line[i]));
    int spaces = 0;
    for (; i < line.size(); ++i) {
        if (line[i] == ' ')
            ++spaces;
        else
            VR_FUZZ_CHECK(IsNameLetter(line[i]));
    }
    VR_FUZZ_CHECK(spaces <= 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view raw(reinterpret_cast<const char*>(data), size);
    raw = raw.substr(0, raw.find('\0'));

    const std::string decoded = vr::DecodeListFile(raw);
    CheckDecoded(raw, decoded);

    vr::ListPane pane;
    pane.SetFileText(decoded);
    const std::vector<std::string> lines = vr::ScanEntries(pane.Text());
    VR_FUZZ_CHECK(lines == vr::test::ReferenceScan(pane.Text()));
    for (std::size_t k = 0; k < lines.size(); ++k)
        CheckLine(lines[k], static_cast<int>(k + 1));
    return 0;
}
