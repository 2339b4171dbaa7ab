/*
 * Finds the terminal for input and output, and switches it to raw mode and back. A standard
 * descriptor is borrowed when it is a terminal; otherwise /dev/tty is opened and owned. RawMode
 * keeps the settings read by save(): reenter() derives raw mode from them and restore() returns to
 * them.
 */
#include "term/runtime/tty.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "term/sys/result.hpp"

namespace term {

Status TerminalDescriptor::openOn(int standardFd, int ttyFlags) {
  close();
  if (::isatty(standardFd)) {
    fd_ = standardFd;
    owned_ = false;
    return {};
  }
  const int fd = ::open("/dev/tty", ttyFlags);
  if (fd < 0) return Error{errnoText(errno)};
  fd_ = fd;
  owned_ = true;
  return {};
}

void TerminalDescriptor::close() {
  // A borrowed standard input or output stays open; it is merely forgotten.
  if (owned_ && fd_ >= 0) ::close(fd_);
  fd_ = -1;
  owned_ = false;
}

Status InputTerminal::open() {
  return openOn(STDIN_FILENO, O_RDONLY | O_CLOEXEC);
}

Status OutputTerminal::open() {
  return openOn(STDOUT_FILENO, O_RDWR | O_CLOEXEC | O_NOCTTY);
}

Status RawMode::enter(int fd) {
  if (Status saved = save(fd); !saved) return saved;
  return reenter();
}

Status RawMode::save(int fd) {
  struct termios saved {};
  if (::tcgetattr(fd, &saved) != 0) return Error{errnoText(errno)};
  fd_ = fd;
  saved_ = saved;
  active_ = false;
  return {};
}

Status RawMode::reenter() {
  if (fd_ < 0) return Error{errnoText(EBADF)};
  struct termios raw = saved_;
  ::cfmakeraw(&raw);
  // A read waits for at least one byte, with no timeout.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  while (::tcsetattr(fd_, TCSANOW, &raw) != 0) {
    if (errno != EINTR) return Error{errnoText(errno)};
  }
  active_ = true;
  return {};
}

void RawMode::restore() {
  // Without a successful reenter() since the last save() or restore(), there is nothing to undo.
  if (!active_) return;
  while (::tcsetattr(fd_, TCSANOW, &saved_) != 0 && errno == EINTR) {
  }
  active_ = false;
}

Result<TerminalSize> queryWindowSize(int fd) {
  struct winsize ws {};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) return Error{errnoText(errno)};
  return TerminalSize{ws.ws_col, ws.ws_row};
}

}  // namespace term
