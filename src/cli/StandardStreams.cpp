/*
 * Makes lost output show up as an error, and tells how wide a progress line may be.
 * GuardStandardStreams has to run before anything else opens a descriptor.
 */
#include "cli/StandardStreams.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "text/FileIO.h"

namespace vr {

void GuardStandardStreams() {
    // Ascending order matters: with 0 and 1 both closed, starting at 1 would open 0 instead.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) {
            // open() returns the lowest free descriptor, which is `fd` itself here.
            const int reserved = open("/dev/null", O_RDONLY);
            if (reserved != fd && reserved >= 0) {
                close(reserved);
            }
        }
    }
    signal(SIGPIPE, SIG_IGN);
}

void FlushOrThrow(std::ostream& out) {
    // Buffered text may fail only when flushed, so the state is tested afterwards; earlier
    // failures still show in it.
    out.flush();
    if (!out) {
        throw FileError(kStreamWriteError);
    }
}

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

std::size_t StandardErrorColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

}  // namespace vr
