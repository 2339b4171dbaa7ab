/*
 * Drives a traced process with ptrace, first from one system call to the next up to a chosen open,
 * then freely until a given signal reaches it. holdAtOpen has to come first, since it takes the
 * exec stop and sets the trace options; pending can then be asked while the thread stands still,
 * and releaseWith ends the trace. attached_ records whether a detach is still owed, which the
 * destructor then makes.
 */
#include "tests/e2e/loading_hold.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "term/sys/owned_fd.hpp"

namespace e2e {
namespace {

// Which argument of system call `call` is the path it opens; -1 when it opens
// nothing by path.
int pathArgument(std::uint64_t call) {
#ifdef SYS_open
  if (call == SYS_open) return 0;
#endif
#ifdef SYS_openat2
  if (call == SYS_openat2) return 1;
#endif
  return call == SYS_openat ? 1 : -1;
}

// The C string at `address` in the traced process, up to PATH_MAX bytes.
std::string readPath(pid_t pid, std::uint64_t address) {
  const term::OwnedFd memory(
      ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC));
  if (memory.get() < 0) return {};
  char buffer[PATH_MAX];
  const ssize_t got = ::pread(memory.get(), buffer, sizeof buffer, static_cast<off_t>(address));
  if (got <= 0) return {};
  // pread may come back short where mapped memory ends, so the search for the closing NUL stays
  // within the bytes it got.
  return std::string(buffer, ::strnlen(buffer, static_cast<std::size_t>(got)));
}

std::string describeStatus(int status) {
  if (WIFEXITED(status)) return "the program exited with " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status))
    return "the program was killed by signal " + std::to_string(WTERMSIG(status));
  return "the program stopped with status " + std::to_string(status);
}

bool fail(std::string* why, std::string text) {
  if (why != nullptr)
    *why = std::move(text) + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
  return false;
}

bool waitStop(pid_t pid, int& status, std::string* why) {
  errno = 0;
  pid_t got;
  do {
    got = ::waitpid(pid, &status, __WALL);
  } while (got < 0 && errno == EINTR);
  if (got != pid) return fail(why, "waitpid");
  // A wait retried after EINTR leaves errno set, and fail would add that stale reason to the
  // described status.
  errno = 0;
  if (!WIFSTOPPED(status)) return fail(why, describeStatus(status));
  return true;
}

}  // namespace

LoadingHold::~LoadingHold() {
  if (attached_) ::ptrace(PTRACE_DETACH, pid_, nullptr, 0);
}

bool LoadingHold::holdAtOpen(std::string_view path, std::string* why) {
  int status = 0;
  // The stop at the exec.
  if (!waitStop(pid_, status, why)) return false;
  if (::ptrace(PTRACE_SETOPTIONS, pid_, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
    return fail(why, "PTRACE_SETOPTIONS");
  int signalToPass = 0;
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, pid_, nullptr, signalToPass) != 0)
      return fail(why, "PTRACE_SYSCALL");
    signalToPass = 0;
    if (!waitStop(pid_, status, why)) {
      attached_ = false;
      return false;
    }
    // With PTRACE_O_TRACESYSGOOD a system call stop reads SIGTRAP | 0x80, 5 + 128 = 133. Another
    // stop is taken for a signal and handed on at the next resume, or tracing would swallow it.
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      signalToPass = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof info, &info) <= 0)
      return fail(why, "PTRACE_GET_SYSCALL_INFO");
    // A call stops at its entry and again at its exit; the arguments come with the entry, when
    // nothing has been opened yet.
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY) continue;
    const int argument = pathArgument(info.entry.nr);
    if (argument >= 0 && readPath(pid_, info.entry.args[argument]) == path) return true;
  }
}

bool LoadingHold::pending(int signal) const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) +
                       "/status");
  // Signal n is bit n - 1 of the hexadecimal mask: SIGTERM, 15, is 0x4000.
  const std::uint64_t bit = std::uint64_t{1} << (signal - 1);
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with("SigPnd:") && !line.starts_with("ShdPnd:")) continue;
    std::uint64_t mask = 0;
    std::istringstream(line.substr(7)) >> std::hex >> mask;
    if (mask & bit) return true;
  }
  return false;
}

bool LoadingHold::releaseWith(int signal, std::string* why) {
  int status = 0;
  int signalToPass = 0;
  for (;;) {
    if (::ptrace(PTRACE_CONT, pid_, nullptr, signalToPass) != 0) return fail(why, "PTRACE_CONT");
    if (!waitStop(pid_, status, why)) {
      attached_ = false;
      return false;
    }
    // The thread stops before the signal takes effect, so the detach below still has to deliver
    // it.
    if (WSTOPSIG(status) == signal) break;
    signalToPass = WSTOPSIG(status);
  }
  attached_ = false;
  if (::ptrace(PTRACE_DETACH, pid_, nullptr, signal) != 0) return fail(why, "PTRACE_DETACH");
  return true;
}

}  // namespace e2e
