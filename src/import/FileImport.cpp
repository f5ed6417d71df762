#include "import/FileImport.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/Cp1251.h"
#include "text/FileIO.h"
#include "text/TextOps.h"

namespace vr {

namespace {

enum CharClass : std::uint8_t { kOther = 0, kLetter = 1, kScore = 2 };

// One lookup per byte keeps the scan linear and branch-light on multi-megabyte files.
constexpr std::array<std::uint8_t, 256> MakeClassTable() {
    std::array<std::uint8_t, 256> table{};
    table[0x27] = kLetter;  // the plain apostrophe belongs to names (Дем'ян)
    for (unsigned char c : {0xAA, 0xAF, 0xB2, 0xB3, 0xBA, 0xBF}) {  // Є Ї І і є ї
        table[c] = kLetter;
    }
    for (int c = 0xC0; c <= 0xFF; ++c) {  // А..Я, а..я
        table[static_cast<std::size_t>(c)] = kLetter;
    }
    table[','] = kScore;
    table['.'] = kScore;
    for (int c = '0'; c <= '9'; ++c) {
        table[static_cast<std::size_t>(c)] = kScore;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kClass = MakeClassTable();

inline std::uint8_t ClassOf(char c) {
    return kClass[static_cast<unsigned char>(c)];
}

// "реком." and "умовно" in Windows-1251.
constexpr std::string_view kRecommended = "\xF0\xE5\xEA\xEE\xEC.";
constexpr std::string_view kConditional = "\xF3\xEC\xEE\xE2\xED\xEE";

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

namespace {

// The scan over a text whose words "реком." and "умовно" are already removed; `emit` gets the
// running number, the score and the name of every list line, in order.
template <class Emit>
void ScanCleaned(std::string_view cleaned, Emit&& emit) {
    const std::size_t size = cleaned.size();
    const char* const s = cleaned.data();

    std::string name;
    std::int64_t n = 0;
    std::size_t i = 0;
    for (;;) {
        while (i < size && ClassOf(s[i]) != kLetter) {
            ++i;
        }
        if (i == size) {
            break;
        }

        // A name is at most three runs of letters: the first two non-letters become spaces,
        // the third ends the name and is left for the score search.
        name.clear();
        int separators = 0;
        while (i < size) {
            if (ClassOf(s[i]) == kLetter) {
                name.push_back(s[i]);
            } else if (++separators <= 2) {
                name.push_back(' ');
            } else {
                break;
            }
            ++i;
        }

        while (i < size && ClassOf(s[i]) != kScore) {
            ++i;
        }
        const std::size_t scoreStart = i;
        while (i < size && ClassOf(s[i]) == kScore) {
            ++i;
        }
        const std::string_view score(s + scoreStart, i - scoreStart);

        ++n;
        emit(n, score, std::string_view(name));
    }
}

// Where `word` next occurs in `text` from `from` on, or npos.
std::size_t Next(const std::string& text, std::string_view word, std::size_t from) {
    const void* at = ::memmem(text.data() + from, text.size() - from, word.data(), word.size());
    return at == nullptr ? std::string::npos
                         : static_cast<std::size_t>(static_cast<const char*>(at) - text.data());
}

// Removes every occurrence of `word`, left to right, as replacing it by nothing would: the
// text between two occurrences moves down in one piece.
void RemoveAll(std::string& text, std::string_view word) {
    std::size_t read = Next(text, word, 0);
    if (read == std::string::npos) {
        return;
    }
    std::size_t write = read;
    while (read != std::string::npos) {
        read += word.size();
        const std::size_t next = Next(text, word, read);
        const std::size_t end = next == std::string::npos ? text.size() : next;
        std::memmove(text.data() + write, text.data() + read, end - read);
        write += end - read;
        read = next;
    }
    text.resize(write);
}

// "%-5d" and "%-7s" of a list line's number and score, then its name and CR LF.
void AppendListLine(std::string& out, std::int64_t n, std::string_view score,
                    std::string_view name) {
    char digits[24];
    const auto width =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
    out.append(digits, width);
    if (width < 5) {
        out.append(5 - width, ' ');
    }
    out.append(score);
    if (score.size() < 7) {
        out.append(7 - score.size(), ' ');
    }
    out.append(name);
    out += "\r\n";
}

}  // namespace

std::vector<std::string> ScanEntries(std::string_view text) {
    const std::string cleaned = ReplaceAll(ReplaceAll(text, kRecommended, ""), kConditional, "");
    std::vector<std::string> lines;
    ScanCleaned(cleaned, [&lines](std::int64_t n, std::string_view score, std::string_view name) {
        lines.push_back(PadRightNumber(n, 5) + PadRight(score, 7) + std::string(name));
    });
    return lines;
}

bool IsUtf8ListText(std::string_view raw) {
    if (raw.starts_with(kUtf8Bom)) {
        return true;
    }
    bool hasNonAscii = false;
    for (char c : raw) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            hasNonAscii = true;
            break;
        }
    }
    // Windows-1251 Cyrillic is practically never valid UTF-8 (two lowercase letters in a row
    // already break it), so a valid non-ASCII file is taken as UTF-8.
    return hasNonAscii && IsValidUtf8(raw);
}

std::string DecodeListFile(std::string_view raw) {
    if (!IsUtf8ListText(raw)) {
        return std::string(raw);
    }
    return Utf8ToCp1251(raw.starts_with(kUtf8Bom) ? raw.substr(kUtf8Bom.size()) : raw);
}

void LoadListFromFile(ListPane& pane, const std::string& name) {
    LoadListFromPath(pane, PathFrom1251(name));
}

void LoadListFromPath(ListPane& pane, const std::filesystem::path& file) {
    pane.SetText(ListTextFromPath(file));
}

std::string ListTextFromPath(const std::filesystem::path& file) {
    // The file's bytes become the text to scan where they lie: a large list is held once,
    // and once more as the pane's new lines.
    std::string text = ReadWholeFile(file);
    // Nothing after the first NUL is read, so it must not sway the choice of encoding.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
        text.resize(nul);
    }
    if (IsUtf8ListText(text)) {
        text = DecodeListFile(text);
    }
    MakePaneText(text);

    // The list is written straight into the pane's next text: no line is held twice.
    RemoveAll(text, kRecommended);
    RemoveAll(text, kConditional);
    std::string lines;
    lines.reserve(text.size());  // a list is about as long as the text it was scanned from
    ScanCleaned(text, [&lines](std::int64_t n, std::string_view score, std::string_view name) {
        AppendListLine(lines, n, score, name);
    });
    return lines;
}

}  // namespace vr
