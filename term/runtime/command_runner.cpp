#include "term/runtime/command_runner.hpp"

#include <algorithm>
#include <exception>
#include <utility>

namespace term {

CommandRunner::CommandRunner(Deliver deliver, Fail fail, TimerClock& clock, ThreadEvents events)
    : deliver_(std::move(deliver)),
      fail_(std::move(fail)),
      events_(events),
      timers_(deliver_, clock, std::move(events)) {}

CommandRunner::~CommandRunner() {
  join();
}

bool CommandRunner::run(const Cmd& cmd) {
  switch (cmd.kind()) {
    case Cmd::Kind::None:
      return false;
    case Cmd::Kind::Quit:
      return true;
    case Cmd::Kind::Task:
      start(cmd.taskFn(), cmd.taskKey());
      return false;
    case Cmd::Kind::StopTasks: {
      std::lock_guard lock(mutex_);
      stopKeyLocked(cmd.taskKey());
      return false;
    }
    case Cmd::Kind::Tick:
      timers_.schedule(cmd.tickDelay(), cmd.tickMsg(), cmd.tickKey());
      return false;
    case Cmd::Kind::CancelTick:
      timers_.cancel(cmd.tickKey());
      return false;
    case Cmd::Kind::Batch: {
      bool quit = false;
      for (const Cmd& child : cmd.children()) quit = run(child) || quit;
      return quit;
    }
  }
  return false;
}

void CommandRunner::stopKeyLocked(const std::string& key) {
  if (key.empty()) return;
  std::erase_if(waiting_, [&](const Waiting& w) { return w.key == key; });
  for (Running& r : running_)
    if (r.key == key) r.stop.request_stop();
}

std::deque<CommandRunner::Waiting>::iterator CommandRunner::nextStartable() {
  return std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) {
    return w.key.empty() || std::none_of(running_.begin(), running_.end(),
                                         [&](const Running& r) { return r.key == w.key; });
  });
}

void CommandRunner::start(Cmd::TaskFn fn, std::string key) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  stopKeyLocked(key);
  waiting_.push_back({std::move(fn), std::move(key)});
  // A new worker only when the free ones are too few for the waiting tasks,
  // and never more than the pool holds. A free worker that was woken counts
  // as free until it runs: tasks queued before it does are more than it takes.
  if (idle_ < waiting_.size() && workers_.size() < kMaxWorkers) {
    workers_.emplace_back([this] { events_.around([this] { work(); }); });
  } else {
    // A free worker may be waiting for a keyed task to end: wake them all,
    // the one that can start the task does.
    wake_.notify_all();
  }
}

void CommandRunner::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    if (stopped_) return;
    const auto next = nextStartable();
    if (next == waiting_.end()) {
      ++idle_;
      wake_.wait(lock);
      --idle_;
      continue;
    }
    Cmd::TaskFn fn = std::move(next->fn);
    const auto self = running_.insert(running_.end(), Running{std::move(next->key), {}});
    waiting_.erase(next);
    const std::stop_token stop = self->stop.get_token();
    lock.unlock();
    try {
      auto msg = fn(stop);
      if (msg && !stop.stop_requested()) deliver_(std::move(*msg));
    } catch (const std::exception& e) {
      if (!stop.stop_requested()) fail_(Error{e.what()});
    } catch (...) {
      if (!stop.stop_requested()) fail_(Error{"unknown error in a command"});
    }
    fn = nullptr;  // what the task holds goes before the next one starts
    lock.lock();
    running_.erase(self);
    // A task of the same key may have waited for this one.
    if (!waiting_.empty()) wake_.notify_all();
  }
}

void CommandRunner::requestStop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    waiting_.clear();
    for (Running& r : running_) r.stop.request_stop();
  }
  wake_.notify_all();
  timers_.stop();
}

void CommandRunner::join() {
  requestStop();
  for (auto& w : workers_)
    if (w.joinable()) w.join();
  workers_.clear();
}

}  // namespace term
