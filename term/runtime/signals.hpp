#pragma once
// Watches signals on a thread of its own. Each signal's handler only writes
// the signal number into a pipe; the watcher thread reads it and calls the
// callback there, where any work is allowed.
//
// Handlers (not a blocked signal mask) are used on purpose: a signal mask is
// inherited by child processes, a handler is reset when a child execs.

#include <functional>
#include <thread>
#include <vector>

#include "term/sys/result.hpp"

namespace term {

class SignalWatcher {
 public:
  using Callback = std::function<void(int signal)>;

  SignalWatcher() = default;
  SignalWatcher(const SignalWatcher&) = delete;
  SignalWatcher& operator=(const SignalWatcher&) = delete;
  ~SignalWatcher() { stop(); }

  // Installs handlers for the signals and starts the thread. Fails (with
  // nothing installed) when the pipes or the thread cannot be made. A signal
  // may be watched by one watcher at a time.
  Status start(std::vector<int> signals, Callback callback);
  // Puts the former handlers back and joins the thread. No callback runs after.
  void stop();

 private:
  void run();

  std::vector<int> signals_;
  Callback callback_;
  int pipe_[2] = {-1, -1};
  int wake_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace term
