#pragma once
// What reaches the program loop, from every thread that feeds it: messages for
// Update, and the three ways a loop can be told to end.

#include <condition_variable>
#include <deque>
#include <mutex>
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
  void push(LoopEvent event) {
    {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(event));
    }
    ready_.notify_one();
  }

  // Whether another message is already waiting to be handled.
  bool messageWaiting() {
    std::lock_guard lock(mutex_);
    return !events_.empty() && events_.front().kind == LoopEvent::Kind::Message;
  }

  LoopEvent pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !events_.empty(); });
    LoopEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<LoopEvent> events_;
};

}  // namespace term
