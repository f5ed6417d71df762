// The whole command line `vrediteli match --file1 A --file2 B --json` on two list files, against
// the floor of any program that gives the same kind of answer: read both files, hash every line
// and join the lines of list 1 with those of list 2 in a hash set. Make the files with
// bench/make_lists.py and name them in VR_BENCH_LIST1 and VR_BENCH_LIST2, the program in
// VR_BENCH_PROGRAM (for example build/vrediteli). Times are wall times.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// POSIX leaves this declaration to the program; it is passed to posix_spawn so that the command
// runs with the benchmark's own environment.
extern char** environ;

namespace {

// An empty variable counts as unset, so callers have only null to test for.
const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

std::string ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The views point into the caller's text, which must outlive them. A line ends at LF, a CR just
// before it is dropped, and a last line without LF still counts: "a\r\n\r\nb" gives "a", "" and
// "b". An LF at the very end adds no empty line.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 32);
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        lines.push_back(text.substr(0, end > 0 && text[end - 1] == '\r' ? end - 1 : end));
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    }
    return lines;
}

void BM_HashSetFloor(benchmark::State& state) {
    const char* path1 = Env("VR_BENCH_LIST1");
    const char* path2 = Env("VR_BENCH_LIST2");
    if (path1 == nullptr || path2 == nullptr) {
        state.SkipWithError("set VR_BENCH_LIST1 and VR_BENCH_LIST2");
        return;
    }
    std::size_t shared = 0;
    for (auto _ : state) {
        const std::string text1 = ReadAll(path1);
        const std::string text2 = ReadAll(path2);
        const std::vector<std::string_view> lines1 = Lines(text1);
        const std::vector<std::string_view> lines2 = Lines(text2);
        // Repeats in list 2 collapse in the set, while each repeat in list 1 is counted: a, a, b
        // against a, a, c gives 2.
        std::unordered_set<std::string_view> set(lines2.begin(), lines2.end());
        shared = 0;
        for (std::string_view line : lines1)
            shared += set.count(line);
        benchmark::DoNotOptimize(shared);
    }
    state.counters["shared"] = static_cast<double>(shared);
}
BENCHMARK(BM_HashSetFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_MatchCommand(benchmark::State& state) {
    const char* program = Env("VR_BENCH_PROGRAM");
    const char* path1 = Env("VR_BENCH_LIST1");
    const char* path2 = Env("VR_BENCH_LIST2");
    if (program == nullptr || path1 == nullptr || path2 == nullptr) {
        state.SkipWithError("set VR_BENCH_PROGRAM, VR_BENCH_LIST1 and VR_BENCH_LIST2");
        return;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "vr-bench-XXXXXX").string();
    // mkdtemp writes over the six X's in place, so from here on folder holds the path of the new
    // directory.
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::vector<std::string> args = {program, "match",  "--file1",      path1, "--file2",
                                     path2,   "--json", "--output-dir", folder};
    std::vector<char*> argv;
    // argv borrows the bytes of args, so args must stay unchanged until the last spawn. The null
    // pushed after the loop ends the array, as posix_spawn requires.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        // The tests run left to right: waitpid is reached only after a successful spawn, and a
        // death by signal or a nonzero exit code stops the benchmark. The break still leads to the
        // cleanup below.
        if (::posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ) != 0 ||
            ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the command failed");
            break;
        }
    }
    ::posix_spawn_file_actions_destroy(&actions);
    std::filesystem::remove_all(folder);
}
// Wall time matters here because the work is done in a child process, whose CPU time is not part
// of the benchmark thread's own.
BENCHMARK(BM_MatchCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
