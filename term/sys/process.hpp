#pragma once
// Child processes, always started with an argument vector. A found file that
// the kernel cannot run by itself (a script without a "#!" line) runs through
// /bin/sh with the file as the script, as execvp runs it; that is the only
// shell ever involved.

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace term {

// The first regular file with an execute bit named `name` along PATH (a name
// with a slash is taken as it is); failing that, the first regular file of
// that name, which then fails to start as execvp's would (permission denied);
// empty when there is none.
std::string lookPath(const std::string& name);
// The same along `searchPath`, a list of folders parted by colons (an empty
// entry is the current folder).
std::string lookPathIn(const std::string& name, std::string_view searchPath);

// Outside output is held in memory; this much is plenty for any text a person
// reads on a screen.
inline constexpr std::size_t kDefaultOutputLimit = 4 * 1024 * 1024;

struct CaptureOptions {
  bool mergeStderr = false;  // standard error into the same pipe as standard output
  // End the run after this long; nullopt waits forever.
  std::optional<std::chrono::milliseconds> timeout;
  // When stop is requested the run ends as on a timeout; lets a runtime that
  // is shutting down end a pending command.
  std::stop_token stop = {};
  // Output beyond this many bytes is not read: the run ends and the result
  // is marked as truncated.
  std::size_t maxOutputBytes = kDefaultOutputLimit;
  // The clock the timeout is measured on; it is looked at at least every
  // 50 ms. A test hands in one it moves itself rather than wait a timeout out.
  std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
};

struct ProcessResult {
  // Stopped: the child stopped (a job-control signal) and was killed with its
  // group rather than waited for; `signal` is the one that stopped it.
  enum class Outcome { NotFound, StartFailed, Exited, Signaled, Stopped };
  Outcome outcome = Outcome::NotFound;
  std::string path;    // the file that was found and run
  int startErrno = 0;  // for StartFailed
  int exitCode = 0;    // for Exited
  int signal = 0;      // for Signaled and Stopped
  bool coreDumped = false;
  bool truncated = false;  // stopped at the output limit; the outcome is then its kill
  std::string output;      // everything captured, at most the limit
};

// Runs argv[0] (looked up along PATH) in a session of its own, with no
// controlling terminal (it cannot open /dev/tty, and no terminal signal
// reaches it), with standard input from /dev/null, the process's environment
// and directory, and captures its output. The run ends when the child ends
// or stops, at the deadline, at the output limit, at a stop request, and when
// this process ends in any way: then the child's group and every process it
// started, also one that left the group, are killed (see run_keeper.hpp).
// Once the child has ended, only what is already in the pipe is read, and the
// result is the child's own end.
ProcessResult runCaptured(const std::vector<std::string>& argv, const CaptureOptions& options);

// Runs argv[0] (looked up along PATH) the way system() runs a command, and
// waits for it: with this process's standard output and error, standard input
// from `stdinFd`, in this process's group (so that the terminal's Ctrl+C
// reaches it), and with SIGINT and SIGQUIT ignored here until it has ended;
// the child starts with every signal at its default. When the child stops,
// this process stops too and continues the child once it is continued itself.
// The result's output stays empty.
ProcessResult runAttached(const std::vector<std::string>& argv, int stdinFd = 0);

}  // namespace term
