#pragma once
// What a thread of the runtime tells as it starts and as it ends, on that
// thread: the program tells no one; tests count the threads alive with it,
// exactly, where /proc would still list a thread that was joined.

#include <functional>

namespace term {

struct ThreadEvents {
  std::function<void()> started;
  std::function<void()> ended;

  // Runs `body` between the two events.
  template <class Body>
  void around(Body&& body) const {
    if (started) started();
    body();
    if (ended) ended();
  }
};

}  // namespace term
