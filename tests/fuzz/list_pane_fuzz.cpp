// The pane model: a file's text loaded with SetFileText, then lines appended. After every
// step the whole text, the line count and every line agree with a plain model of the lines,
// and the whole text holds only CR LF line breaks and no NUL.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "text/ListPane.h"

namespace {

std::string_view UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// CR LF, a lone CR and a lone LF each made CR LF.
std::string Normalized(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' || raw[i] == '\n') {
            if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else {
            out += raw[i];
        }
    }
    return out;
}

// The pieces between CR LF breaks; a text ending in a break has no piece after it.
std::vector<std::string> SplitLines(std::string_view text, bool keepLast) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t brk = text.find("\r\n", start);
        if (brk == std::string_view::npos)
            break;
        lines.emplace_back(text.substr(start, brk - start));
        start = brk + 2;
    }
    if (start < text.size() || keepLast)
        lines.emplace_back(text.substr(start));
    return lines;
}

void CheckAgainst(const vr::ListPane& pane, const std::vector<std::string>& lines,
                  bool lastHasBreak) {
    VR_FUZZ_CHECK(pane.LineCount() == lines.size());
    std::string whole;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        VR_FUZZ_CHECK(pane.Line(i) == lines[i]);
        whole += lines[i];
        if (i + 1 < lines.size() || lastHasBreak)
            whole += "\r\n";
    }
    VR_FUZZ_CHECK(pane.Text() == whole);
    VR_FUZZ_CHECK(pane.Text().find('\0') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vr::fuzz::Bytes in(data, size);
    // The first byte parts the file's text from the appended lines.
    const char separator = static_cast<char>(in.Byte());
    const std::string_view raw = in.Until(separator);

    vr::ListPane pane;
    pane.SetFileText(raw);
    const std::string normal = Normalized(UpToNul(raw));
    VR_FUZZ_CHECK(pane.Text() == normal);
    std::vector<std::string> lines = SplitLines(normal, false);
    bool lastHasBreak = normal.empty() || normal.ends_with("\r\n");
    CheckAgainst(pane, lines, lastHasBreak);

    // A line holding CR LF counts as two lines, as on screen.
    {
        vr::UpdateBracket bracket(pane);
        while (!in.Empty()) {
            const std::string_view line = in.Until(separator);
            pane.Append(line);
            for (std::string& piece : SplitLines(UpToNul(line), true))
                lines.push_back(std::move(piece));
            lastHasBreak = true;
            CheckAgainst(pane, lines, lastHasBreak);
        }
        VR_FUZZ_CHECK(pane.InUpdate());
    }
    VR_FUZZ_CHECK(!pane.InUpdate());

    pane.Clear();
    VR_FUZZ_CHECK(pane.LineCount() == 0 && pane.Text().empty());
    return 0;
}
