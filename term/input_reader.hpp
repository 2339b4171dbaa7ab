#pragma once
// Reads the input terminal on a thread of its own and hands the decoded
// messages on. The descriptor is never made non-blocking (it is shared with
// the shell); the thread waits in poll() beside a wake-up pipe instead, so it
// can be stopped at any time.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "term/msg.hpp"

namespace term {

class InputReader {
 public:
  struct Callbacks {
    std::function<void(std::vector<Msg>)> messages;
    std::function<void(std::string cause)> failed;  // a read failed (not end of input)
  };

  InputReader() = default;
  InputReader(const InputReader&) = delete;
  InputReader& operator=(const InputReader&) = delete;
  ~InputReader();

  // Returns false with the cause when the thread cannot be started.
  bool start(int fd, Callbacks callbacks, std::string& cause);
  // Asks the thread to stop without waiting for it.
  void requestStop();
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
