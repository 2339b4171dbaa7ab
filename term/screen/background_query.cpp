#include "term/screen/background_query.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "term/sys/write_all.hpp"
#include "term/text/digits.hpp"
#include "term/text/escape_sequence.hpp"

namespace term {
namespace {

// The background query, then a request for the primary device attributes as
// the sentinel. Not the cursor position (CSI 6 n): its answer, CSI row ; column
// R, is byte for byte what xterm-class terminals send for F3 with modifiers
// (Ctrl+F3 is CSI 1 ; 5 R), so a key typed before the answer would be taken
// for it. The attributes answer, CSI ? ... c, is no key's; VT100-class
// terminals and the Linux console answer it as they answer CSI 6 n.
constexpr std::string_view kQuery = "\x1b]11;?\x1b\\\x1b[c";

// Reads at most `room` bytes (what has come of them), waiting at most
// `timeout` for the first; 0 on time-out, end or error.
std::size_t readSome(int fd, char* into, std::size_t room, std::chrono::milliseconds timeout) {
  pollfd p{fd, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return 0;
  ssize_t n;
  do {
    n = ::read(fd, into, room);
  } while (n < 0 && errno == EINTR);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// The fewest bytes that can still end a device attributes answer after
// `seen` (the shortest is ESC [ ? c). Reading no more than these never takes
// a byte that comes after the answer, which is for whoever reads keys next,
// and saves a poll and a read per byte of the answers.
std::size_t leastToAttributesEnd(std::string_view seen) {
  std::size_t digits = seen.size();
  while (digits > 0 &&
         ((seen[digits - 1] >= '0' && seen[digits - 1] <= '9') || seen[digits - 1] == ';'))
    --digits;
  if (seen.substr(0, digits).ends_with("\x1b[?")) return 1;
  if (digits == seen.size()) {
    if (seen.ends_with("\x1b[")) return 2;
    if (seen.ends_with('\x1b')) return 3;
  }
  return 4;
}

// Keys typed before the answer came are kept, this many bytes at most; past
// that the answer is no longer looked for.
constexpr std::size_t kMaxTypeAhead = 4096;
// An OSC 11 answer is a few dozen bytes, its introducer and terminator included.
constexpr std::size_t kMaxOscAnswer = 256;

// An operating system command that is an OSC 11 answer, as the escape
// grammar reads it: where it starts in `s` and its content ("11;...").
struct OscAnswer {
  escape::Sequence seq;
  std::string_view content;
};
std::optional<OscAnswer> oscAnswerAt(std::string_view s, std::size_t at) {
  const escape::Sequence seq = escape::sequenceAt(s, at);
  if (seq.kind != escape::Kind::String || seq.introducer != ']' || seq.end == escape::End::Broken)
    return std::nullopt;
  const std::string_view content = escape::stringContent(s, at, seq);
  if (!content.starts_with("11;")) return std::nullopt;
  return OscAnswer{seq, content};
}

// Where an OSC 11 answer that `seen` ends with begins, if it ends with one.
std::optional<std::size_t> oscAnswerAtEnd(std::string_view seen) {
  const std::size_t at = seen.rfind("\x1b]");
  if (at == std::string_view::npos || seen.size() - at > kMaxOscAnswer) return std::nullopt;
  const auto answer = oscAnswerAt(seen, at);
  if (!answer || answer->seq.end != escape::End::Complete || at + answer->seq.length != seen.size())
    return std::nullopt;
  return at;
}

// Where a device attributes answer (ESC [ ? digits and semicolons c) that
// `seen` ends with begins, if it ends with one.
std::optional<std::size_t> deviceAttributesAtEnd(std::string_view seen) {
  if (!seen.ends_with('c')) return std::nullopt;
  std::size_t at = seen.size() - 1;
  while (at > 0 && ((seen[at - 1] >= '0' && seen[at - 1] <= '9') || seen[at - 1] == ';')) --at;
  if (at < 3 || seen.compare(at - 3, 3, "\x1b[?") != 0) return std::nullopt;
  return at - 3;
}

}  // namespace

namespace {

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

std::optional<Rgb> parseBackgroundAnswer(std::string_view text) {
  // An answer cut off before its terminator still says its colour.
  const auto osc = text.empty() ? std::nullopt : oscAnswerAt(text, 0);
  if (!osc || osc->seq.length != text.size()) return std::nullopt;
  std::string_view answer = osc->content.substr(3);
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

PendingBackgroundQuery::PendingBackgroundQuery(int inFd, int outFd, QuestionWatcher watcher)
    : inFd_(inFd), watcher_(std::move(watcher)) {
  if (::tcgetattr(inFd, &saved_) == 0) {
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // A terminal left in line mode would hold the answer back: no query then.
    if (::tcsetattr(inFd, TCSANOW, &raw) != 0) return;
    terminalChanged_ = true;
  }
  if (watcher_) watcher_(kQuery);
  sent_ = static_cast<bool>(writeAll(outFd, kQuery));
  if (!sent_ && watcher_) watcher_({});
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
  if (sent_) {
    // The answers are taken out of what comes; everything else is keys typed
    // meanwhile, kept in order for whoever reads keys next.
    std::string seen;
    std::optional<std::string> osc;
    bool answered = false;
    while (!answered && seen.size() < kMaxTypeAhead) {
      char chunk[4];
      const std::size_t n = readSome(
          inFd_, chunk, std::min(leastToAttributesEnd(seen), kMaxTypeAhead - seen.size()), perByte);
      if (n == 0) break;
      for (std::size_t k = 0; k < n && !answered; ++k) {
        seen.push_back(chunk[k]);
        if (const auto at = oscAnswerAtEnd(seen)) {
          osc = seen.substr(*at);
          seen.resize(*at);
        } else if (const auto at = deviceAttributesAtEnd(seen)) {
          // The attributes answer comes last: a background answer came
          // before it or not at all.
          seen.resize(*at);
          if (osc) result = parseBackgroundAnswer(*osc);
          answered = true;
        }
      }
    }
    typeAhead_ = std::move(seen);
    if (watcher_) watcher_({});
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
