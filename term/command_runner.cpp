/*
 * Walks a command tree, starting a thread for each task and reporting whether a quit was found.
 * The callbacks are copied into each worker and called on its thread, so they must tolerate
 * concurrent calls. The worker list and the stopped flag have no lock, so the runner's own methods
 * belong on one thread.
 */
#include "term/command_runner.hpp"

#include <exception>

namespace term {

CommandRunner::CommandRunner(Deliver deliver, Fail fail)
    : deliver_(std::move(deliver)), fail_(std::move(fail)) {}

CommandRunner::~CommandRunner() {
  join();
}

bool CommandRunner::run(const Cmd& cmd) {
  reapFinished();
  switch (cmd.kind()) {
    case Cmd::Kind::None:
      return false;
    case Cmd::Kind::Quit:
      return true;
    case Cmd::Kind::Task:
      start(cmd.taskFn());
      return false;
    case Cmd::Kind::Batch: {
      bool quit = false;
      // The child runs before the "or", so tasks after a quit in the batch still start.
      for (const Cmd& child : cmd.children()) quit = run(child) || quit;
      return quit;
    }
  }
  return false;
}

void CommandRunner::start(const Cmd::TaskFn& fn) {
  // Shared with the thread, so the flag stays valid while the worker moves into the list.
  auto done = std::make_shared<std::atomic<bool>>(false);
  Worker worker{std::jthread([fn, done, deliver = deliver_, fail = fail_](std::stop_token stop) {
                  try {
                    auto msg = fn(stop);
                    // After a stop request, messages and errors are dropped.
                    if (msg && !stop.stop_requested()) deliver(std::move(*msg));
                  } catch (const std::exception& e) {
                    if (!stop.stop_requested()) fail(e.what());
                  } catch (...) {
                    if (!stop.stop_requested()) fail("unknown error in a command");
                  }
                  // Set last, so the join in reapFinished() hardly waits.
                  done->store(true);
                }),
                done};
  if (stopped_) worker.thread.request_stop();
  workers_.push_back(std::move(worker));
}

void CommandRunner::reapFinished() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->done->load()) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

void CommandRunner::requestStop() {
  stopped_ = true;
  for (auto& w : workers_) w.thread.request_stop();
}

void CommandRunner::join() {
  requestStop();
  for (auto& w : workers_)
    if (w.thread.joinable()) w.thread.join();
  workers_.clear();
}

}  // namespace term
