#include "term/sys/write_all.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace term {

Status writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // Someone made the output non-blocking and it is full: wait until it drains.
        struct pollfd pfd {
          fd, POLLOUT, 0
        };
        if (::poll(&pfd, 1, 1000) < 0 && errno != EINTR) return Error{errnoText(errno)};
        continue;
      }
      return Error{errnoText(errno)};
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace term
