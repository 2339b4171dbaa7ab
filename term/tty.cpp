/*
 * Opens the terminal that input is read from, switches a terminal in and out of raw mode, asks its
 * size and writes whole buffers to a descriptor. Raw mode has an order: enter() records the
 * descriptor and the former settings, and both restore() and reenter() work from that record.
 */
#include "term/tty.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace term {

std::optional<std::string> InputTerminal::open() {
  close();
  if (::isatty(STDIN_FILENO)) {
    fd_ = STDIN_FILENO;
    // Standard input is only borrowed: close() forgets it without closing it.
    owned_ = false;
    return std::nullopt;
  }
  const int fd = ::open("/dev/tty", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errnoText(errno);
  fd_ = fd;
  owned_ = true;
  return std::nullopt;
}

void InputTerminal::close() {
  if (owned_ && fd_ >= 0) ::close(fd_);
  fd_ = -1;
  owned_ = false;
}

std::optional<std::string> RawMode::enter(int fd) {
  struct termios saved {};
  if (::tcgetattr(fd, &saved) != 0) return errnoText(errno);
  struct termios raw = saved;
  ::cfmakeraw(&raw);
  // A read waits for at least one byte, with no time limit.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &raw) != 0) return errnoText(errno);
  // Recorded only once the switch has succeeded, so a failed call leaves the earlier record
  // untouched.
  fd_ = fd;
  saved_ = saved;
  active_ = true;
  return std::nullopt;
}

std::optional<std::string> RawMode::reenter() {
  if (fd_ < 0) return errnoText(EBADF);
  // Derived from the saved settings, which stay unchanged for the next restore().
  struct termios raw = saved_;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  while (::tcsetattr(fd_, TCSANOW, &raw) != 0) {
    if (errno != EINTR) return errnoText(errno);
  }
  active_ = true;
  return std::nullopt;
}

void RawMode::restore() {
  if (!active_) return;
  while (::tcsetattr(fd_, TCSANOW, &saved_) != 0 && errno == EINTR) {
  }
  active_ = false;
}

bool queryWindowSize(int fd, TerminalSize& size, std::string& cause) {
  struct winsize ws {};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) {
    cause = errnoText(errno);
    return false;
  }
  size.width = ws.ws_col;
  size.height = ws.ws_row;
  return true;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // Someone made the output non-blocking and it is full: wait until it drains.
        struct pollfd pfd {
          fd, POLLOUT, 0
        };
        // A timeout or an interrupted wait just leads to another write attempt.
        if (::poll(&pfd, 1, 1000) < 0 && errno != EINTR) return false;
        continue;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace term
