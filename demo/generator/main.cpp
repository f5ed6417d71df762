// vr_demo_site OUTDIR: writes the demo admissions site (OUTDIR/site), two sample list files
// (OUTDIR/files) and the data they were made from (OUTDIR/expected.json). The output is the
// same, byte for byte, on every run.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "ExpectedJson.h"
#include "Pages.h"
#include "TextFiles.h"
#include "University.h"
#include "text/Cp1251.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Every character of the demo data must exist in Windows-1251: a '?' made by the converter
// would silently change a name.
std::string ToCp1251(const std::string& utf8, const fs::path& forFile) {
    std::string bytes = vr::Utf8ToCp1251(utf8);
    if (vr::Cp1251ToUtf8(bytes) != utf8)
        throw std::logic_error("text of " + forFile.string() + " does not fit Windows-1251");
    return bytes;
}

void WriteCp1251(const fs::path& path, const std::string& utf8) {
    WriteFile(path, ToCp1251(utf8, path));
}

void Generate(const fs::path& out) {
    demo::Random random(0x7672656469746531ULL);
    const demo::University u = demo::BuildUniversity(random);
    if (u.specialties.size() < 42 || u.specialties[30].faculty != u.specialties[31].faculty)
        throw std::logic_error("catalogue lost its shape");
    const demo::TextFile file1 = demo::MakeFile1(random, u);
    const demo::TextFile file2 = demo::MakeFile2(random, u);

    const fs::path site = out / "site" / "2010";
    WriteCp1251(site / "i2010i134.html", demo::CataloguePage(u));
    for (const auto& s : u.specialties)
        WriteCp1251(site / demo::PageFileName(s), demo::ListPage(u, s));
    WriteCp1251(out / "files" / "in1.txt", file1.text);
    WriteCp1251(out / "files" / "in2.txt", file2.text);
    WriteFile(out / "expected.json", demo::ExpectedJson(u, file1, file2));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "vr_demo_site");
        return 2;
    }
    try {
        Generate(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vr_demo_site: %s\n", e.what());
        return 1;
    }
    return 0;
}
