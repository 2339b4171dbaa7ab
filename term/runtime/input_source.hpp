#pragma once
// The input terminal as the program loop reads it: the loop waits in poll()
// on fd() itself (no thread of its own, so a key reaches Update without a hop
// between threads) and calls read() when it is readable. The descriptor is
// never made non-blocking (it is shared with the shell); poll() said a read
// will not wait.
//
// The source owns the clock of the decoder: when a read ends inside an escape
// sequence, the decoder keeps the tail and deadline() says until when the loop
// waits for more bytes; flushDue() then decodes the tail as it stands.

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "term/runtime/input_decoder.hpp"
#include "term/runtime/msg.hpp"
#include "term/sys/result.hpp"

namespace term {

class InputSource {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a cut-off escape sequence waits for the rest of its bytes.
  static constexpr std::chrono::milliseconds kQuietSpell{50};

  enum class Outcome {
    Read,    // bytes came; their messages (maybe none yet) are in `out`
    Again,   // nothing to read after all (a signal, a spurious wake-up)
    Ended,   // a pipe or file ended: nothing more will come, nothing failed
    HungUp,  // the terminal is gone (end of input or EIO on a terminal)
    Failed,  // the read failed; error() says why
  };

  explicit InputSource(int fd);

  int fd() const { return fd_; }
  // Reads once, at `now`, and appends the decoded messages to `out`. A tail
  // kept back whose quiet spell ended before `now` is decoded on its own
  // first: the bytes read now came after it had waited long enough (a lone
  // Esc and a later key read together, because the loop was busy, are two
  // keys, not Alt and the key).
  Outcome read(std::vector<Msg>& out, Clock::time_point now = Clock::now());
  // Decodes bytes that were read from the terminal elsewhere, as if read here.
  void feed(std::string_view bytes, std::vector<Msg>& out);
  // When the tail kept back is to be decoded without more bytes; nullopt when
  // nothing is kept back.
  std::optional<Clock::time_point> deadline() const;
  // Decodes the tail kept back once its deadline has passed (all of it when
  // `now` is nullopt, as before the program stops).
  void flushDue(std::vector<Msg>& out, std::optional<Clock::time_point> now);
  const Error& error() const { return error_; }

 private:
  int fd_;
  bool terminal_;
  InputDecoder decoder_;
  Clock::time_point lastRead_{};
  Error error_;
};

}  // namespace term
