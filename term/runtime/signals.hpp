#pragma once
// Watches signals for the program loop, which waits on fd() in its own poll():
// each signal's handler only writes the signal number into a pipe, and the
// loop takes the numbers from there, where any work is allowed. No thread is
// needed, so none is started.
//
// Handlers (not a blocked signal mask) are used on purpose: a signal mask is
// inherited by child processes, a handler is reset when a child execs.

#include <vector>

#include "term/sys/owned_fd.hpp"
#include "term/sys/result.hpp"

namespace term {

class SignalWatcher {
 public:
  SignalWatcher() = default;
  SignalWatcher(const SignalWatcher&) = delete;
  SignalWatcher& operator=(const SignalWatcher&) = delete;
  ~SignalWatcher() { stop(); }

  // Installs handlers for the signals. Fails (with nothing installed) when the
  // pipe cannot be made. A signal may be watched by one watcher at a time.
  Status start(std::vector<int> signals);
  // Readable while signals wait to be taken; -1 when not started.
  int fd() const { return readEnd_.get(); }
  // The signals that came since the last call, in the order they came.
  std::vector<int> take();
  // Puts the former handlers back. Signals not yet taken are dropped.
  void stop();

 private:
  std::vector<int> signals_;
  OwnedFd readEnd_;
  OwnedFd writeEnd_;  // the handlers write the signal numbers into it
};

}  // namespace term
