#include "match/ResultNames.h"

#include <cstdio>
#include <utility>

#include "text/Cp1251.h"

namespace vr {

namespace {

constexpr std::string_view kBoth = " AND ";
constexpr std::string_view kOnly = " --- ";
constexpr std::string_view kExtension = ".txt";
constexpr std::size_t kTagBytes = 9;  // "~" and 8 hex digits

std::size_t Utf8CharSize(unsigned char c) {
    const char32_t cp = Cp1251ToUnicode(c);
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

// `safe` cut to fit `limit` UTF-8 bytes with the tag of the whole `original` text.
std::string Shorten(std::string_view safe, std::string_view original, std::size_t limit) {
    std::string out;
    std::size_t used = 0;
    for (const char c : safe) {
        const std::size_t size = Utf8CharSize(static_cast<unsigned char>(c));
        if (used + size + kTagBytes > limit)
            break;
        out += c;
        used += size;
    }
    char tag[kTagBytes + 1];
    std::snprintf(tag, sizeof tag, "~%08x", static_cast<unsigned>(Fnv1a32(original)));
    out += tag;
    return out;
}

std::string Component(std::string_view left, std::string_view middle, std::string_view right) {
    std::string name(left);
    name += middle;
    name += right;
    name += kExtension;
    // Cannot happen with the extension appended, but a name must never step out of the folder.
    if (name == "." || name == "..")
        return std::string(1, '_');
    return name;
}

}  // namespace

std::string SafeNamePart(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Control characters: C0, DEL and the C1 one the code page keeps for byte 0x98.
        const char32_t u = Cp1251ToUnicode(static_cast<unsigned char>(c));
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || c == '/' || c == '\\' || c == ':' || c == '*' ||
            c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            c = '_';
    }
    return out;
}

std::size_t Utf8Size(std::string_view text) {
    std::size_t size = 0;
    for (const char c : text)
        size += Utf8CharSize(static_cast<unsigned char>(c));
    return size;
}

std::uint32_t Fnv1a32(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

namespace {

// The two texts as they go into the names; `tagged` gives each the tag of its whole text.
std::pair<std::string, std::string> NameParts(std::string_view first, std::string_view second,
                                              bool tagged) {
    std::string a = SafeNamePart(first);
    std::string b = SafeNamePart(second);
    // All three names hold both texts, a five-byte joint and the extension.
    const std::size_t room = kMaxNameBytes - kBoth.size() - kExtension.size();
    const std::size_t tag = tagged ? kTagBytes : 0;
    const std::size_t sizeA = Utf8Size(a) + tag;
    const std::size_t sizeB = Utf8Size(b) + tag;
    bool cutA = false;
    bool cutB = false;
    if (sizeA + sizeB > room) {
        // Each text may use half the room; a text that needs less leaves the rest to the other.
        const std::size_t half = room / 2;
        cutA = sizeA > half;
        cutB = sizeB > half;
        if (cutA)
            a = Shorten(a, first, cutB ? half : room - sizeB);
        if (cutB)
            b = Shorten(b, second, cutA ? room - half : room - sizeA);
    }
    if (tagged && !cutA)
        a = Shorten(a, first, sizeA);
    if (tagged && !cutB)
        b = Shorten(b, second, sizeB);
    // Different texts that still come out alike (a hash collision) are told apart by the
    // last digit of the tag of the greater one.
    if (a == b && first != second && (cutA || tagged)) {
        std::string& greater = first > second ? a : b;
        greater.back() = greater.back() == '0' ? '1' : '0';
    }
    return {a, b};
}

ResultNames Compose(const std::pair<std::string, std::string>& parts) {
    const auto& [a, b] = parts;
    return {Component(a, kBoth, b), Component(a, kOnly, b), Component(b, kOnly, a)};
}

}  // namespace

ResultNames MakeResultNames(std::string_view first, std::string_view second) {
    ResultNames names = Compose(NameParts(first, second, false));
    // Different texts whose names meet (the replaced characters, or "x" and "x --- x") would
    // overwrite one result with another; their tags keep the three apart. Equal texts share
    // one name on purpose: the second list's file replaces the first's.
    const bool meet = names.both == names.onlyFirst || names.both == names.onlySecond ||
                      names.onlyFirst == names.onlySecond;
    if (meet && first != second)
        names = Compose(NameParts(first, second, true));
    return names;
}

}  // namespace vr
