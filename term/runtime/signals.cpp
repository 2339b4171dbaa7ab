/*
 * Carries signals from their handlers to ordinary code through a pipe. start() installs onSignal,
 * which writes the signal number as one byte; take() drains those bytes, and stop() puts the saved
 * actions back and closes the pipe. A handler gets nothing but the number, so descriptors and
 * former actions sit in global tables indexed by it.
 */
#include "term/runtime/signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "term/sys/result.hpp"

namespace term {
namespace {

constexpr int kMaxSignal = 65;
// Write end of the pipe that each watched signal reports to; -1 when unwatched.
std::atomic<int> reportFd[kMaxSignal];
struct sigaction formerAction[kMaxSignal];

// Zero is a valid descriptor, so the slots must start at -1 to count as unwatched.
struct InitFds {
  InitFds() {
    for (auto& fd : reportFd) fd.store(-1);
  }
} initFds;

void onSignal(int sig) {
  const int savedErrno = errno;
  if (sig > 0 && sig < kMaxSignal) {
    const int fd = reportFd[sig].load();
    if (fd >= 0) {
      const auto byte = static_cast<unsigned char>(sig);
      // A full pipe already holds a report of this signal; dropping is fine.
      [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
  }
  errno = savedErrno;
}

Status makePipe(OwnedFd& readEnd, OwnedFd& writeEnd) {
  int fds[2];
  // Non-blocking, so that a handler never hangs on a full pipe and take() ends at an empty one.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return Error{errnoText(errno)};
  readEnd.reset(fds[0]);
  writeEnd.reset(fds[1]);
  return {};
}

}  // namespace

Status SignalWatcher::start(std::vector<int> signals) {
  // Without this, a second start() would save onSignal itself as the former action.
  stop();
  if (Status made = makePipe(readEnd_, writeEnd_); !made) return made;
  signals_.clear();
  for (int sig : signals) {
    if (sig <= 0 || sig >= kMaxSignal) continue;
    signals_.push_back(sig);
  }
  for (int sig : signals_) {
    // Set before the handler is installed, or an early signal would find -1 and be lost.
    reportFd[sig].store(writeEnd_.get());
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(sig, &action, &formerAction[sig]);
  }
  return {};
}

std::vector<int> SignalWatcher::take() {
  std::vector<int> taken;
  if (!readEnd_.valid()) return taken;
  unsigned char buffer[64];
  ssize_t n;
  while ((n = ::read(readEnd_.get(), buffer, sizeof buffer)) > 0)
    for (ssize_t k = 0; k < n; ++k) taken.push_back(buffer[k]);
  return taken;
}

void SignalWatcher::stop() {
  for (int sig : signals_) {
    ::sigaction(sig, &formerAction[sig], nullptr);
    reportFd[sig].store(-1);
  }
  signals_.clear();
  readEnd_.reset();
  writeEnd_.reset();
}

}  // namespace term
