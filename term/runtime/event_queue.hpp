#pragma once
// What reaches the program loop, from every thread that feeds it: messages for
// Update, and the three ways a loop can be told to end. The loop itself waits
// in poll() on the input terminal and on wakeFd(), which is readable while
// something pushed from another thread may be waiting.

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "term/runtime/msg.hpp"
#include "term/sys/result.hpp"

namespace term {

struct LoopEvent {
  enum class Kind {
    Message,    // hand msg to Update
    Terminate,  // end normally, as if the quit command ran
    Interrupt,  // end with the interrupt failure
    Fail,       // end with `error`, a failure of the running loop
    HangUp,     // the terminal is gone: end as a failure, with nothing more to say
    Suspend,    // give the terminal back and stop until continued
  };
  Kind kind = Kind::Message;
  Msg msg;
  Error error;

  static LoopEvent message(Msg m) { return {Kind::Message, std::move(m), {}}; }
  static LoopEvent terminate() { return {Kind::Terminate, {}, {}}; }
  static LoopEvent interrupt() { return {Kind::Interrupt, {}, {}}; }
  static LoopEvent fail(Error error) { return {Kind::Fail, {}, std::move(error)}; }
  static LoopEvent hangUp() { return {Kind::HangUp, {}, {}}; }
  static LoopEvent suspend() { return {Kind::Suspend, {}, {}}; }
};

class EventQueue {
 public:
  EventQueue() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;
  ~EventQueue() {
    if (wake_ >= 0) ::close(wake_);
  }

  // Fails when the wake-up descriptor could not be made.
  Status ready() const {
    if (wake_ < 0) return Error{"no wake-up descriptor for the loop"};
    return {};
  }

  // From any thread: queues the event and wakes the loop.
  void push(LoopEvent event) {
    {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(event));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
  }

  // From the loop's own thread: queues without a wake-up, since the loop
  // looks at the queue before it waits again.
  void pushFromLoop(LoopEvent event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }

  // Whether another message is already waiting to be handled.
  bool messageWaiting() {
    std::lock_guard lock(mutex_);
    return !events_.empty() && events_.front().kind == LoopEvent::Kind::Message;
  }

  // The oldest event, or nullopt when none waits.
  std::optional<LoopEvent> tryPop() {
    std::lock_guard lock(mutex_);
    if (events_.empty()) return std::nullopt;
    LoopEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
  }

  int wakeFd() const { return wake_; }
  // Called by the loop once poll() found wakeFd() readable, before it looks
  // at the queue again.
  void clearWake() {
    std::uint64_t count;
    [[maybe_unused]] const ssize_t n = ::read(wake_, &count, sizeof count);
  }

 private:
  int wake_;
  std::mutex mutex_;
  std::deque<LoopEvent> events_;
};

}  // namespace term
