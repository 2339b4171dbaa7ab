#pragma once
// Asks the terminal for its background colour: an OSC 11 query followed by a
// device-attributes request. A terminal that does not know OSC 11 still answers
// the attributes request, so an answer that begins with it means "unsupported"
// and nobody waits for the full time limit.

#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "term/screen/color.hpp"

namespace term {

// Parses an OSC 11 answer, "ESC ] 11 ; rgb:RRRR/GGGG/BBBB" followed by BEL or
// ST (one to four hex digits per component), read by the escape grammar: the
// 8-bit forms of OSC and ST count too, and an answer cut off before its
// terminator still says its colour.
std::optional<Rgb> parseBackgroundAnswer(std::string_view answer);

// A query written and not yet answered. The terminal answers while the
// program does other start-up work; the answer is collected afterwards, as
// long as nothing else reads from `inFd` in between. When `inFd` is a terminal,
// echo and line mode are off from the query until the answer is collected (or
// the object goes), so that the answer is neither echoed nor held back.
class PendingBackgroundQuery {
 public:
  // Told the bytes that ask, just before they are written, and nothing (an
  // empty view) once collect() has stopped waiting: whoever drops the answer
  // meanwhile (input flushed across a stop) can have it again by writing them.
  using QuestionWatcher = std::function<void(std::string_view question)>;

  PendingBackgroundQuery(int inFd, int outFd, QuestionWatcher watcher = {});
  PendingBackgroundQuery(const PendingBackgroundQuery&) = delete;
  PendingBackgroundQuery& operator=(const PendingBackgroundQuery&) = delete;
  ~PendingBackgroundQuery();

  // Reads the answer, waiting at most `perByte` each time for more of it,
  // and nothing after it; only the first call reads anything.
  // Keys typed before the answer are not lost: they are kept, in order, for
  // typeAhead().
  std::optional<Rgb> collect(std::chrono::milliseconds perByte = std::chrono::seconds(5));
  // What collect() read besides the answers.
  const std::string& typeAhead() const { return typeAhead_; }

 private:
  void restoreTerminal();

  int inFd_;
  QuestionWatcher watcher_;
  termios saved_{};
  bool terminalChanged_ = false;
  bool sent_ = false;
  std::string typeAhead_;
};

// Writes the query to `outFd` and reads the answer from `inFd` at once.
std::optional<Rgb> queryBackground(int inFd, int outFd,
                                   std::chrono::milliseconds perByte = std::chrono::seconds(5));

}  // namespace term
