#include "term/runtime/signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>

#include "term/sys/errno_text.hpp"

namespace term {
namespace {

constexpr int kMaxSignal = 65;
// Write end of the pipe that each watched signal reports to; -1 when unwatched.
std::atomic<int> reportFd[kMaxSignal];
struct sigaction formerAction[kMaxSignal];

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

Status makePipe(int fds[2]) {
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    fds[0] = fds[1] = -1;
    return Error{errnoText(errno)};
  }
  return {};
}

void closePipe(int fds[2]) {
  for (int i = 0; i < 2; ++i) {
    if (fds[i] >= 0) ::close(fds[i]);
    fds[i] = -1;
  }
}

}  // namespace

Status SignalWatcher::start(std::vector<int> signals, Callback callback) {
  stop();
  if (Status made = makePipe(pipe_); !made) return made;
  if (Status made = makePipe(wake_); !made) {
    closePipe(pipe_);
    return made;
  }
  signals_.clear();
  for (int sig : signals) {
    if (sig <= 0 || sig >= kMaxSignal) continue;
    signals_.push_back(sig);
  }
  callback_ = std::move(callback);
  for (int sig : signals_) {
    reportFd[sig].store(pipe_[1]);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(sig, &action, &formerAction[sig]);
  }
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error& e) {
    stop();
    return Error{e.what()};
  }
  return {};
}

void SignalWatcher::stop() {
  for (int sig : signals_) {
    ::sigaction(sig, &formerAction[sig], nullptr);
    reportFd[sig].store(-1);
  }
  signals_.clear();
  if (thread_.joinable()) {
    const unsigned char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
    thread_.join();
  }
  closePipe(pipe_);
  closePipe(wake_);
  callback_ = nullptr;
}

void SignalWatcher::run() {
  struct pollfd fds[2] = {{pipe_[0], POLLIN, 0}, {wake_[0], POLLIN, 0}};
  while (true) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents & POLLIN) {
      unsigned char buffer[64];
      const ssize_t n = ::read(pipe_[0], buffer, sizeof buffer);
      for (ssize_t k = 0; k < n; ++k) callback_(buffer[k]);
    } else if (fds[0].revents != 0) {
      return;
    }
  }
}

}  // namespace term
