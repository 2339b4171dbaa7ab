#include "term/screen/background_query.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "term/sys/write_all.hpp"
#include "term/text/hex_digit.hpp"

namespace term {
namespace {

constexpr std::string_view kQuery = "\x1b]11;?\x1b\\\x1b[6n";

// Reads one byte, waiting at most `timeout`; nullopt on time-out, end or error.
std::optional<char> readByte(int fd, std::chrono::milliseconds timeout) {
  pollfd p{fd, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return std::nullopt;
  char c;
  ssize_t n;
  do {
    n = ::read(fd, &c, 1);
  } while (n < 0 && errno == EINTR);
  if (n != 1) return std::nullopt;
  return c;
}

enum class Reply { Osc, Cursor, Failed };

// Reads one reply sequence into `body`: an OSC (up to BEL or ESC \) or a CSI
// (up to its final byte). Bytes before the ESC are skipped.
Reply readReply(int fd, std::chrono::milliseconds perByte, std::string& body) {
  body.clear();
  std::optional<char> c;
  do {
    c = readByte(fd, perByte);
    if (!c) return Reply::Failed;
  } while (*c != '\x1b');
  c = readByte(fd, perByte);
  if (!c) return Reply::Failed;
  if (*c == '[') {
    // Reply to the cursor request: parameters up to the final byte 'R'.
    for (;;) {
      c = readByte(fd, perByte);
      if (!c) return Reply::Failed;
      if (static_cast<unsigned char>(*c) >= 0x40 && static_cast<unsigned char>(*c) <= 0x7E)
        return Reply::Cursor;
    }
  }
  if (*c != ']') return Reply::Failed;
  body = "\x1b]";
  // Bounded so a terminal that never ends the sequence cannot make us grow forever.
  while (body.size() < 256) {
    c = readByte(fd, perByte);
    if (!c) return Reply::Failed;
    if (*c == '\a') return Reply::Osc;
    if (*c == '\x1b') {
      c = readByte(fd, perByte);
      if (!c || *c != '\\') return Reply::Failed;
      return Reply::Osc;
    }
    body.push_back(*c);
  }
  return Reply::Failed;
}

std::optional<int> scaledComponent(std::string_view hex) {
  if (hex.empty() || hex.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (char c : hex) {
    const int d = hexDigitValue(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(d);
  }
  const unsigned max = (1u << (4 * hex.size())) - 1;
  return static_cast<int>((value * 255 + max / 2) / max);
}

}  // namespace

std::optional<Rgb> parseBackgroundAnswer(std::string_view answer) {
  constexpr std::string_view kPrefix = "\x1b]11;";
  if (answer.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  answer.remove_prefix(kPrefix.size());
  if (answer.ends_with('\a')) {
    answer.remove_suffix(1);
  } else if (answer.ends_with("\x1b\\")) {
    answer.remove_suffix(2);
  }
  if (!answer.starts_with("rgb:")) return std::nullopt;
  answer.remove_prefix(4);
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    const auto slash = answer.find('/');
    if ((i < 2) == (slash == std::string_view::npos)) return std::nullopt;
    const std::string_view field = answer.substr(0, slash);
    const auto v = scaledComponent(field);
    if (!v) return std::nullopt;
    parts[i] = *v;
    answer = slash == std::string_view::npos ? std::string_view{} : answer.substr(slash + 1);
  }
  return Rgb{parts[0], parts[1], parts[2]};
}

PendingBackgroundQuery::PendingBackgroundQuery(int inFd, int outFd) : inFd_(inFd) {
  if (::tcgetattr(inFd, &saved_) == 0) {
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // A terminal left in line mode would hold the answer back: no query then.
    if (::tcsetattr(inFd, TCSANOW, &raw) != 0) return;
    terminalChanged_ = true;
  }
  sent_ = static_cast<bool>(writeAll(outFd, kQuery));
}

PendingBackgroundQuery::~PendingBackgroundQuery() {
  restoreTerminal();
}

void PendingBackgroundQuery::restoreTerminal() {
  if (terminalChanged_) ::tcsetattr(inFd_, TCSANOW, &saved_);
  terminalChanged_ = false;
}

std::optional<Rgb> PendingBackgroundQuery::collect(std::chrono::milliseconds perByte) {
  std::optional<Rgb> result;
  std::string body;
  if (sent_ && readReply(inFd_, perByte, body) == Reply::Osc) {
    result = parseBackgroundAnswer(body);
    // Consume the cursor answer that follows, so it does not reach the input reader.
    std::string rest;
    if (readReply(inFd_, perByte, rest) != Reply::Cursor) result.reset();
  }
  sent_ = false;
  restoreTerminal();
  return result;
}

std::optional<Rgb> queryBackground(int inFd, int outFd, std::chrono::milliseconds perByte) {
  PendingBackgroundQuery query(inFd, outFd);
  return query.collect(perByte);
}

}  // namespace term
