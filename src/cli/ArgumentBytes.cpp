/*
 * Carries command-line bytes through QString and back without loss. ArgumentsFromArgv decodes each
 * argv string as UTF-8 and turns a byte outside valid UTF-8 into a lone low surrogate.
 * ArgumentPath reverses that mapping, while ArgumentText gives readable UTF-8 instead. Both read
 * the string through Walk, which joins surrogate pairs and hands over unpaired units separately.
 */
#include "cli/ArgumentBytes.h"

#include <cstring>
#include <string_view>

#include "text/Cp1251.h"

namespace vr {

namespace {

constexpr char16_t kKeptByteBase = 0xDC00;  // + the byte, 0x80-0xFF
constexpr char32_t kReplacement = 0xFFFD;

// The range starts at 0x80 because a byte below that is valid UTF-8 by itself. Byte 0xCF is kept
// as U+DCCF.
bool IsKeptByte(char16_t unit) {
    return unit >= kKeptByteBase + 0x80 && unit <= kKeptByteBase + 0xFF;
}

// Walks the UTF-16 of `text`: `character` gets each code point, `lone` each unpaired
// surrogate; false when one of them refuses.
template <typename Character, typename Lone>
bool Walk(const QString& text, Character character, Lone lone) {
    const std::u16string units = text.toStdU16String();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (!character(0x10000 + ((char32_t(unit) - 0xD800) << 10) +
                           (char32_t(units[i + 1]) - 0xDC00))) {
                return false;
            }
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            if (!lone(unit)) {
                return false;
            }
        } else if (!character(unit)) {
            return false;
        }
    }
    return true;
}

}  // namespace

QStringList ArgumentsFromArgv(int argc, const char* const* argv) {
    QStringList arguments;
    for (int k = 0; k < argc; ++k) {
        const std::string_view bytes(argv[k], std::strlen(argv[k]));
        std::u16string units;
        std::size_t i = 0;
        while (i < bytes.size()) {
            const std::size_t start = i;
            // The loop relies on DecodeUtf8 moving i forward on failure too: the bytes from start
            // to i are the ones kept below.
            if (const std::optional<char32_t> cp = DecodeUtf8(bytes, i)) {
                if (*cp >= 0x10000) {
                    units += static_cast<char16_t>(0xD800 + ((*cp - 0x10000) >> 10));
                    units += static_cast<char16_t>(0xDC00 + ((*cp - 0x10000) & 0x3FF));
                } else {
                    units += static_cast<char16_t>(*cp);
                }
                continue;
            }
            // Every byte of a malformed sequence is above 0x7F.
            for (std::size_t b = start; b < i; ++b) {
                units +=
                    static_cast<char16_t>(kKeptByteBase + static_cast<unsigned char>(bytes[b]));
            }
        }
        arguments.append(QString::fromStdU16String(units));
    }
    return arguments;
}

std::optional<std::filesystem::path> ArgumentPath(const QString& argument) {
    std::string bytes;
    const bool named = Walk(
        argument,
        [&bytes](char32_t cp) {
            AppendUtf8(bytes, cp);
            // A NUL would end the path early in a system call, so it refuses the whole argument.
            return cp != 0;
        },
        [&bytes](char16_t unit) {
            // The byte is appended before the unit is checked; a wrong one goes no further, since
            // false makes ArgumentPath return nothing.
            bytes += static_cast<char>(unit - kKeptByteBase);
            return IsKeptByte(unit);
        });
    if (!named) {
        return std::nullopt;
    }
    return std::filesystem::path(bytes);
}

std::string ArgumentText(const QString& argument) {
    std::string text;
    Walk(
        argument,
        [&text](char32_t cp) {
            AppendUtf8(text, cp);
            return true;
        },
        [&text](char16_t) {
            AppendUtf8(text, kReplacement);
            return true;
        });
    return text;
}

}  // namespace vr
