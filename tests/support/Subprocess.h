#pragma once
// Runs a program as a child process and collects what it printed: for tests of the real
// program from outside. Bounded: a child still running after the limit is killed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace vr::test {

struct ProcessResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Where the child's standard output goes: collected, or somewhere every write fails.
enum class StandardOutput {
    Collected,
    Closed,      // descriptor 1 closed
    DevFull,     // /dev/full: every write fails with "no space"
    ReaderGone,  // a pipe whose reader has gone away
};

// Runs `arguments` (the program first) in `folder`, with the environment of this process
// minus the variables named in `unset`.
inline ProcessResult RunProcess(const std::vector<std::string>& arguments,
                                const std::filesystem::path& folder,
                                const std::vector<std::string>& unset = {},
                                std::chrono::seconds limit = std::chrono::seconds(60),
                                StandardOutput output = StandardOutput::Collected) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        bool keep = true;
        for (const std::string& name : unset) {
            keep = keep && entry.rfind(name + "=", 0) != 0;
        }
        if (keep) {
            environment.push_back(entry);
        }
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    for (const std::string& e : environment) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    switch (output) {
        case StandardOutput::Collected:
        case StandardOutput::ReaderGone:
            posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
            break;
        case StandardOutput::Closed:
            posix_spawn_file_actions_addclose(&actions, 1);
            break;
        case StandardOutput::DevFull:
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
            break;
    }
    if (output != StandardOutput::Collected) {
        close(outPipe[0]);  // before the child can write: nobody reads its output
        outPipe[0] = -1;
    }
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        if (outPipe[0] >= 0) {
            close(outPipe[0]);
        }
        close(errPipe[0]);
        throw std::runtime_error(std::string("cannot start ") + argv[0] + ": " +
                                 std::strerror(spawned));
    }

    ProcessResult result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = outPipe[0] >= 0 ? 2 : 1;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (poll(fds, 2, 200) <= 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
                char buffer[4096];
                const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(got));
                } else {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }
    if (open > 0) {
        kill(pid, SIGKILL);
    }
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace vr::test
