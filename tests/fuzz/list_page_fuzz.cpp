// The applicant-list page: the parser (which works through the table in chunks) against a
// plain reading of the rules on the whole text, and the field split against the plain
// reading of its rules. Both must give the same fields and lines on every input.
//
// Input: a mode byte, then two bytes of filler length and a filler byte; the filler is put
// into the rest at a position given by one more byte, so that the chunk boundaries of the
// parser fall anywhere in the fuzzer's mark-up without the fuzzer writing 16 KB itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "site/ListPage.h"
#include "support/ReferenceReadings.h"

namespace {

void CheckSame(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    if (got == want)
        return;
    std::fprintf(stderr, "got %zu, want %zu\n", got.size(), want.size());
    for (std::size_t i = 0; i < got.size() || i < want.size(); ++i) {
        if (i >= got.size() || i >= want.size() || got[i] != want[i]) {
            std::fprintf(stderr, "first difference at %zu\n", i);
            break;
        }
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vr::fuzz::Bytes in(data, size);
    const std::uint8_t mode = in.Byte();
    const std::size_t fillerSize = in.Word() % 34000;
    const char filler = static_cast<char>(in.Byte());
    const std::size_t fillerAt = in.Byte();
    const std::string_view rest = in.Rest();

    std::string text(rest);
    if (mode & 1)
        text.insert(std::min(fillerAt, text.size()), fillerSize, filler);

    CheckSame(vr::SplitFields(text), vr::test::ReferenceSplit(text));
    const std::vector<std::string> lines = vr::ParseListPage(text);
    CheckSame(lines, vr::test::ReferenceListPage(text));
    for (const std::string& line : lines)
        VR_FUZZ_CHECK(line.size() >= 13 && line.find('\0') == std::string::npos);
    return 0;
}
