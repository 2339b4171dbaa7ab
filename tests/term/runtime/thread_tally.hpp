#pragma once
// Counts the runtime's threads through its thread events: those alive now
// and how many ever started. Exact where /proc would still list a thread that
// was joined, and it sees only the threads of the runner under test.

#include <mutex>

#include "term/runtime/thread_events.hpp"

namespace fixtures {

struct ThreadTally {
  std::mutex mutex;
  int alive = 0, started = 0;

  term::ThreadEvents events() {
    return {[this] {
              std::lock_guard lock(mutex);
              ++started;
              ++alive;
            },
            [this] {
              std::lock_guard lock(mutex);
              --alive;
            }};
  }
};

}  // namespace fixtures
