#pragma once
// Reads the input terminal on a thread of its own and hands the decoded
// messages on. The descriptor is never made non-blocking (it is shared with
// the shell); the thread waits in poll() beside a wake-up pipe instead, so it
// can be stopped or paused at any time.
//
// The reader owns the clock of the decoder: when a read ends inside an escape
// sequence, the decoder keeps the tail and the reader waits up to kQuietSpell
// for more bytes; if none come the tail is decoded as it stands.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "term/runtime/msg.hpp"
#include "term/sys/result.hpp"

namespace term {

class InputReader {
 public:
  // How long a cut-off escape sequence waits for the rest of its bytes.
  static constexpr std::chrono::milliseconds kQuietSpell{50};

  struct Callbacks {
    std::function<void(std::vector<Msg>)> messages;
    std::function<void(Error)> failed;  // a read failed (not end of input)
    // The terminal is gone (hung up): it reported end of input or EIO. Reading
    // stops; nothing more can come. End of input on anything but a terminal
    // only stops reading.
    std::function<void()> hungUp = nullptr;
  };

  InputReader() = default;
  InputReader(const InputReader&) = delete;
  InputReader& operator=(const InputReader&) = delete;
  ~InputReader();

  // Fails when the thread cannot be started.
  Status start(int fd, Callbacks callbacks);
  // Asks the thread to stop without waiting for it.
  void requestStop();
  // Makes the thread stop reading (what it held back is handed on first) until
  // resume(), so that bytes typed meanwhile stay with the terminal. Returns
  // once the thread waits, or false when it did not within `limit`.
  bool pause(std::chrono::milliseconds limit);
  void resume();
  // Waits up to `limit` for the thread to end; true when it has.
  bool waitStopped(std::chrono::milliseconds limit);
  // Joins a thread that has ended; one that has not is left to finish on its
  // own (it holds nothing of ours but its shared state). Returns true when joined.
  bool finish(std::chrono::milliseconds limit);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace term
