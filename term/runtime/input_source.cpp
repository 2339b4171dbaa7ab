#include "term/runtime/input_source.hpp"

#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "term/sys/result.hpp"

namespace term {
namespace {

void append(std::vector<Msg>& out, std::vector<Msg> msgs) {
  for (auto& m : msgs) out.push_back(std::move(m));
}

}  // namespace

// Only a terminal's end means it is gone; a pipe or file simply ends. A
// terminal that hung up already answers the question with EIO.
InputSource::InputSource(int fd) : fd_(fd), terminal_(::isatty(fd) == 1 || errno == EIO) {}

InputSource::Outcome InputSource::read(std::vector<Msg>& out, Clock::time_point now) {
  char buffer[4096];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return Outcome::Again;
    if (terminal_ && errno == EIO) return Outcome::HungUp;
    error_ = Error{errnoText(errno)};
    return Outcome::Failed;
  }
  if (n == 0) {
    // In raw mode a terminal read returns at least one byte; none means the
    // terminal hung up. Anything else has simply ended.
    return terminal_ ? Outcome::HungUp : Outcome::Ended;
  }
  flushDue(out, now);
  lastRead_ = now;
  append(out, decoder_.decode(std::string_view(buffer, static_cast<std::size_t>(n))));
  return Outcome::Read;
}

void InputSource::feed(std::string_view bytes, std::vector<Msg>& out) {
  lastRead_ = Clock::now();
  append(out, decoder_.decode(bytes));
}

std::optional<InputSource::Clock::time_point> InputSource::deadline() const {
  if (!decoder_.hasPending()) return std::nullopt;
  return lastRead_ + kQuietSpell;
}

void InputSource::flushDue(std::vector<Msg>& out, std::optional<Clock::time_point> now) {
  const auto due = deadline();
  if (!due || (now && *now < *due)) return;
  append(out, decoder_.flush());
}

}  // namespace term
