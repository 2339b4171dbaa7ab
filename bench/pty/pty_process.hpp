#pragma once
// One program under test, started in a pseudo-terminal of its own (the pty is
// its controlling terminal, its standard output and its standard error). Its
// output is read as it comes, stamped with the time it arrived and drawn on a
// Screen.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/pty/screen.hpp"

namespace ptybench {

using Clock = std::chrono::steady_clock;

struct Launch {
  std::string path;  // the executable itself, found before the clock starts
  std::vector<std::string> args{};
  std::vector<std::string> env;  // NAME=value, the whole environment
  // Given: standard input is a pipe that holds these bytes and then ends.
  // Otherwise standard input is the pty.
  std::optional<std::string> stdinBytes{};
};

// Set from a signal handler: every wait then ends by throwing Interrupted, so
// that the programs are ended and the scratch files removed on the way out.
void requestStop();
struct Interrupted : std::runtime_error {
  Interrupted() : std::runtime_error("interrupted") {}
};

class PtyProcess {
 public:
  PtyProcess(const Launch& launch, int cols, int rows);
  // Ends the program (SIGTERM, then SIGKILL) and reaps it.
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Just before the fork.
  Clock::time_point startedAt() const { return startedAt_; }
  const Screen& screen() const { return screen_; }
  // Every byte the program has written to the pty so far.
  std::uint64_t bytesRead() const { return bytesRead_; }

  // Sends the Down arrow and returns the moment it was written.
  Clock::time_point pressDown();
  // Sends keys that are not measured (opening a panel, say).
  void type(std::string_view bytes) { write(bytes); }

  // Reads output until `deadline`, or until `done` holds after a read. Returns
  // the arrival time of the read after which `done` held.
  std::optional<Clock::time_point> readUntil(Clock::time_point deadline,
                                             const std::function<bool()>& done = nullptr);
  // Reads until the program has been quiet for `quiet` (at most `limit`).
  void settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);
  // Keeps a copy of what the program writes from now on (at most `limit`
  // bytes), for showing it; a later call starts afresh.
  void startCapture(std::size_t limit) {
    capture_.clear();
    captureLimit_ = limit;
  }
  const std::string& captured() const { return capture_; }
  // Arrival time of the last read.
  Clock::time_point lastArrival() const { return lastArrival_; }
  bool exited();

 private:
  void write(std::string_view bytes);

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool ending_ = false;  // the destructor reads on, interrupted or not
  Clock::time_point startedAt_;
  Clock::time_point lastArrival_;
  std::uint64_t bytesRead_ = 0;
  std::string capture_;
  std::size_t captureLimit_ = 0;
  Screen screen_;
};

}  // namespace ptybench
