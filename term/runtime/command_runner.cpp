#include "term/runtime/command_runner.hpp"

#include <exception>
#include <utility>

namespace term {

CommandRunner::CommandRunner(Deliver deliver, Fail fail)
    : deliver_(std::move(deliver)), fail_(std::move(fail)), timers_(deliver_) {}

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
      start(cmd.taskFn());
      return false;
    case Cmd::Kind::Tick:
      timers_.schedule(cmd.tickDelay(), cmd.tickMsg(), cmd.tickKey());
      return false;
    case Cmd::Kind::Batch: {
      bool quit = false;
      for (const Cmd& child : cmd.children()) quit = run(child) || quit;
      return quit;
    }
  }
  return false;
}

void CommandRunner::start(Cmd::TaskFn fn) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  waiting_.push_back(std::move(fn));
  // A new worker only when none is free, and never more than the pool holds.
  if (idle_ == 0 && workers_.size() < kMaxWorkers) {
    workers_.emplace_back([this] { work(); });
  } else {
    wake_.notify_one();
  }
}

void CommandRunner::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    if (stopped_) return;
    if (waiting_.empty()) {
      ++idle_;
      wake_.wait(lock);
      --idle_;
      continue;
    }
    Cmd::TaskFn fn = std::move(waiting_.front());
    waiting_.pop_front();
    const std::stop_token stop = stop_.get_token();
    lock.unlock();
    try {
      auto msg = fn(stop);
      if (msg && !stop.stop_requested()) deliver_(std::move(*msg));
    } catch (const std::exception& e) {
      if (!stop.stop_requested()) fail_(Error{e.what()});
    } catch (...) {
      if (!stop.stop_requested()) fail_(Error{"unknown error in a command"});
    }
    lock.lock();
  }
}

void CommandRunner::requestStop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    waiting_.clear();
  }
  stop_.request_stop();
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
