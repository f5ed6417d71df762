// Result file names from two selector texts: every name is one file-name component inside
// the result folder (no "/", not "." or ".."), holds no character that file systems refuse
// or that is a control character, fits 255 bytes in UTF-8, and is the same on every call.
//
// Input: two bytes give the length of the first text; the rest is the second text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "match/ResultNames.h"
#include "text/Cp1251.h"

namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void CheckName(const std::string& name) {
    VR_FUZZ_CHECK(!name.empty());
    VR_FUZZ_CHECK(name != "." && name != "..");
    for (const char c : name) {
        VR_FUZZ_CHECK(std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos);
        VR_FUZZ_CHECK(!IsControl(vr::Cp1251ToUnicode(static_cast<unsigned char>(c))));
    }
    const std::string utf8 = vr::Cp1251ToUtf8(name);
    VR_FUZZ_CHECK(utf8.size() <= 255);
    VR_FUZZ_CHECK(vr::Utf8Size(name) == utf8.size());
    VR_FUZZ_CHECK(name.ends_with(".txt"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vr::fuzz::Bytes in(data, size);
    const std::string first(in.Take(in.Word()));
    const std::string second(in.Rest());

    const vr::ResultNames names = vr::MakeResultNames(first, second);
    CheckName(names.both);
    CheckName(names.onlyFirst);
    CheckName(names.onlySecond);

    const vr::ResultNames again = vr::MakeResultNames(first, second);
    VR_FUZZ_CHECK(again.both == names.both && again.onlyFirst == names.onlyFirst &&
                  again.onlySecond == names.onlySecond);
    // Equal texts share the two one-list names (the second file replaces the first).
    if (first == second)
        VR_FUZZ_CHECK(names.onlyFirst == names.onlySecond);
    // Different texts never share a name: no result file may overwrite another.
    if (first != second)
        VR_FUZZ_CHECK(names.both != names.onlyFirst && names.both != names.onlySecond &&
                      names.onlyFirst != names.onlySecond);

    const std::string safe = vr::SafeNamePart(first);
    VR_FUZZ_CHECK(safe.size() == first.size());
    return 0;
}
