#include "term/runtime/tty.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "term/sys/errno_text.hpp"

namespace term {

Status InputTerminal::open() {
  close();
  if (::isatty(STDIN_FILENO)) {
    fd_ = STDIN_FILENO;
    owned_ = false;
    return {};
  }
  const int fd = ::open("/dev/tty", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error{errnoText(errno)};
  fd_ = fd;
  owned_ = true;
  return {};
}

void InputTerminal::close() {
  if (owned_ && fd_ >= 0) ::close(fd_);
  fd_ = -1;
  owned_ = false;
}

Status OutputTerminal::open() {
  close();
  if (::isatty(STDOUT_FILENO)) {
    fd_ = STDOUT_FILENO;
    owned_ = false;
    return {};
  }
  const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Error{errnoText(errno)};
  fd_ = fd;
  owned_ = true;
  return {};
}

void OutputTerminal::close() {
  if (owned_ && fd_ >= 0) ::close(fd_);
  fd_ = -1;
  owned_ = false;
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
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  while (::tcsetattr(fd_, TCSANOW, &raw) != 0) {
    if (errno != EINTR) return Error{errnoText(errno)};
  }
  active_ = true;
  return {};
}

void RawMode::restore() {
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
