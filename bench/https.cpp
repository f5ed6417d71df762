// A 50-page overlap over https on loopback against the same over http: the catalogue and 50
// list pages of 300 lines, fetched by the command line's session through its own client. With
// the one connection kept, https costs one handshake and the encryption of the bytes; the
// target is within 1.5 times the http figure. The https server is the tests' TLS front
// relaying to the scripted server (one more hop that plain http does not pay), so the ratio
// is if anything too high.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "session/Session.h"
#include "support/ScriptedServer.h"
#include "support/SitePages.h"
#include "support/TempFolder.h"
#include "support/TlsTestKit.h"

namespace {

constexpr int kPages = 50;
constexpr int kLines = 300;

// "Ковальбвг" and the like: letters only, so that the list page takes it as a name.
std::string Name(int n) {
    static const char* const kLetters[] = {"а", "б", "в", "г", "д", "е", "ж", "з", "и", "к"};
    std::string name = "Коваль";
    do {
        name += kLetters[n % 10];
        n /= 10;
    } while (n > 0);
    return name + " Іван";
}

std::vector<vr::test::Reply> SitePages() {
    std::vector<vr::test::Reply> replies;
    const auto page = [](const std::string& body) {
        return vr::test::Reply{vr::test::Send(vr::test::Answer("200 OK", body))};
    };
    replies.push_back(page(vr::test::CataloguePage(vr::test::NumberedRows(kPages))));
    for (int p = 0; p < kPages; ++p) {
        std::vector<vr::test::Applicant> lines;
        for (int i = 0; i < kLines; ++i) {
            lines.push_back({std::to_string(i + 1), Name(p * 37 + i * 3), "190.5"});
        }
        replies.push_back(page(vr::test::ListPage(lines)));
    }
    return replies;
}

void Overlap(benchmark::State& state, bool secure) {
    const vr::test::NoProxyEnvironment direct;
    const vr::test::TempFolder folder;
    const vr::test::TestCertificates certificates = vr::test::MakeTestCertificates(folder.path());
    const std::vector<vr::test::Reply> replies = SitePages();
    for (auto _ : state) {
        state.PauseTiming();
        auto server = std::make_unique<vr::test::ScriptedServer>(replies);
        std::unique_ptr<vr::test::TlsFront> front;
        if (secure) {
            front = std::make_unique<vr::test::TlsFront>(server->Port(), certificates.valid,
                                                         certificates.key);
        }
        const std::string root = secure ? front->Root() : server->Root();
        state.ResumeTiming();

        vr::Session session(
            root, {},
            {.caFile = secure ? certificates.authority.string() : std::string(), .proxy = {}});
        session.StartUp();
        const vr::OverlapMap map = session.OverlapOfAll({});
        if (!map.failed.empty()) {
            state.SkipWithError("a page failed");
        }
        benchmark::DoNotOptimize(map);

        state.PauseTiming();
        front.reset();
        server.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = kPages + 1;
}

BENCHMARK_CAPTURE(Overlap, http, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(Overlap, https, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
