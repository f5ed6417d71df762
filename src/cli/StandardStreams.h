#pragma once
// The command line's standard streams: what a run prints must arrive, or the run fails with
// "Stream write error." (exit 1) instead of reporting success over lost output.

#include <cstddef>
#include <ostream>

namespace vr {

// The failure text of lost output (FailureText adds the full stop).
inline constexpr char kStreamWriteError[] = "Stream write error";

// Called first thing in main. A standard descriptor (0, 1 or 2) that the caller left closed
// is taken by /dev/null opened read-only: no file or socket of the run lands on it (a result
// file would otherwise receive the JSON), and every write to it fails. SIGPIPE is ignored, so
// a reader that went away is a failed write (EPIPE) rather than the end of the program before
// the files it was asked for are written.
void GuardStandardStreams();

// Flushes `out`; throws FileError("Stream write error") when anything written to it was lost
// (a closed descriptor, a full disk, a pipe without a reader).
void FlushOrThrow(std::ostream& out);

// Whether standard error is a terminal (where progress is worth showing), and the width of
// that terminal in columns (80 when it does not say).
bool StandardErrorIsTerminal();
std::size_t StandardErrorColumns();

}  // namespace vr
