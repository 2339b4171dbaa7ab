// The runner's threads: tasks share a small pool and timers one thread, so no
// storm of commands can multiply threads; timers keep their order and delay.

#include "term/runtime/command_runner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "term/widgets/text_input.hpp"

namespace {

using namespace std::chrono_literals;
using term::Cmd;

std::size_t threadCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ++n;
  return n;
}

// The thread count once the threads that were joined have left /proc: a
// joined thread is still listed for a moment while the kernel finishes its
// exit, so a count taken right after the join can be one too many.
std::size_t threadCountAfterJoins(std::size_t expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  std::size_t n = threadCount();
  while (n != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    n = threadCount();
  }
  return n;
}

// What the runner hands back, in arrival order.
struct Inbox {
  std::mutex mutex;
  std::vector<term::Msg> msgs;
  std::vector<std::string> failures;

  term::CommandRunner::Deliver deliver() {
    return [this](term::Msg m) {
      std::lock_guard lock(mutex);
      msgs.push_back(std::move(m));
    };
  }
  term::CommandRunner::Fail fail() {
    return [this](term::Error error) {
      std::lock_guard lock(mutex);
      failures.push_back(std::move(error.text));
    };
  }
  std::size_t size() {
    std::lock_guard lock(mutex);
    return msgs.size();
  }
  bool waitFor(std::size_t count, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (size() < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
    return size() >= count;
  }
};

term::Msg key(const std::string& name) {
  return term::KeyMsg{name, "", false, false};
}

TEST(CommandRunnerThreads, ACursorStormKeepsOneTimerAndTheBlinkAsItWas) {
  // Threads that earlier tests in this process joined may still be leaving.
  const std::size_t before = threadCountAfterJoins(1);
  Inbox inbox;
  std::size_t most = before;
  {
    term::CommandRunner runner(inbox.deliver(), inbox.fail());
    term::TextInput field;
    (void)field.focus();  // dropped, as the browser does
    field.value = U"some query";
    field.pos = 5;
    for (int i = 0; i < 20000; ++i) {
      runner.run(field.update(key(i % 2 ? "left" : "right")));
      if (i % 100 == 0) most = std::max(most, threadCount());
    }
    most = std::max(most, threadCount());

    // Each move cancelled the timer before it: one blink arrives, of the
    // newest generation, a blink interval after the last move.
    ASSERT_TRUE(inbox.waitFor(1));
    std::this_thread::sleep_for(2 * term::kBlinkInterval);
    ASSERT_EQ(inbox.size(), 1u);
    const auto* blink = term::customAs<term::BlinkMsg>(inbox.msgs[0]);
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->generation, field.blinkGeneration);

    // It flips the phase and sets the next timer, which keeps the blinking going.
    EXPECT_TRUE(field.cursorVisible);
    runner.run(field.update(inbox.msgs[0]));
    EXPECT_FALSE(field.cursorVisible);
    ASSERT_TRUE(inbox.waitFor(2));
    EXPECT_EQ(term::customAs<term::BlinkMsg>(inbox.msgs[1])->generation, field.blinkGeneration);
  }
  EXPECT_LE(most, before + 1) << "timers take one thread between them";
  EXPECT_EQ(threadCountAfterJoins(before), before) << "every thread ends with the runner";
}

TEST(CommandRunnerThreads, ManyTasksShareTheFixedPool) {
  // Threads that earlier tests in this process joined may still be leaving.
  const std::size_t before = threadCountAfterJoins(1);
  Inbox inbox;
  std::size_t most = before;
  constexpr int kTasks = 2000;
  {
    term::CommandRunner runner(inbox.deliver(), inbox.fail());
    for (int i = 0; i < kTasks; ++i) {
      runner.run(Cmd::task([i](std::stop_token) -> std::optional<term::Msg> {
        std::this_thread::sleep_for(50us);
        return term::makeMsg(i);
      }));
      if (i % 50 == 0) most = std::max(most, threadCount());
    }
    ASSERT_TRUE(inbox.waitFor(kTasks));
    most = std::max(most, threadCount());
  }
  EXPECT_LE(most, before + term::CommandRunner::kMaxWorkers);
  EXPECT_EQ(threadCountAfterJoins(before), before);
}

TEST(CommandRunnerTimers, FireInDeadlineOrderAndNotAfterTheStop) {
  Inbox inbox;
  term::CommandRunner runner(inbox.deliver(), inbox.fail());
  runner.run(Cmd::batch({Cmd::tick(60ms, term::makeMsg(std::string("late"))),
                         Cmd::tick(20ms, term::makeMsg(std::string("early"))),
                         Cmd::tick(20ms, term::makeMsg(std::string("early, set second"))),
                         Cmd::tick(40ms, term::makeMsg(std::string("replaced")), "k"),
                         Cmd::tick(40ms, term::makeMsg(std::string("middle")), "k")}));
  ASSERT_TRUE(inbox.waitFor(4));
  std::vector<std::string> order;
  for (const auto& m : inbox.msgs) order.push_back(*term::customAs<std::string>(m));
  EXPECT_EQ(order, (std::vector<std::string>{"early", "early, set second", "middle", "late"}));

  runner.run(Cmd::tick(30ms, term::makeMsg(std::string("pending at the stop"))));
  runner.requestStop();
  runner.run(Cmd::tick(0ms, term::makeMsg(std::string("after the stop"))));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(inbox.size(), 4u);
}

TEST(CommandRunnerKeyedTasks, TheNewestOfAKeyWinsAndStartsOnceTheStoppedOneHasReturned) {
  Inbox inbox;
  term::CommandRunner runner(inbox.deliver(), inbox.fail());
  std::mutex mutex;
  std::condition_variable_any changed;
  std::vector<std::string> events;
  const auto note = [&](const std::string& e) {
    std::lock_guard lock(mutex);
    events.push_back(e);
    changed.notify_all();
  };
  const auto waitForEvent = [&](const std::string& e) {
    std::unique_lock lock(mutex);
    return changed.wait_for(
        lock, 10s, [&] { return std::find(events.begin(), events.end(), e) != events.end(); });
  };
  bool released = false;
  // A task that runs until its stop is requested, as a dry run that hangs; or,
  // `held`, until the test lets it go, noting whether its stop came first.
  const auto hangs = [&](const std::string& name, bool held) {
    return Cmd::task(
        [&, name, held](std::stop_token stop) -> std::optional<term::Msg> {
          note(name + " started");
          std::unique_lock lock(mutex);
          if (held) {
            changed.wait(lock, [&] { return released; });
          } else {
            changed.wait(lock, stop, [] { return false; });
          }
          if (stop.stop_requested()) events.push_back(name + " was stopped");
          events.push_back(name + " returned");
          changed.notify_all();
          return term::makeMsg(name);
        },
        "dry-run");
  };
  const auto quick = [&](const std::string& name, std::string key) {
    return Cmd::task(
        [&, name](std::stop_token) -> std::optional<term::Msg> {
          note(name + " started");
          return term::makeMsg(name);
        },
        std::move(key));
  };

  runner.run(hangs("a", true));
  ASSERT_TRUE(waitForEvent("a started"));
  // b stops a; c, coming while a still runs, replaces b, which never starts.
  // A task of no key is not held up.
  runner.run(Cmd::batch({quick("b", "dry-run"), quick("c", "dry-run"), quick("free", "")}));
  ASSERT_TRUE(waitForEvent("free started"));
  note("release");
  {
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  ASSERT_TRUE(waitForEvent("c started"));
  {
    std::lock_guard lock(mutex);
    const auto at = [&](const std::string& e) {
      return std::find(events.begin(), events.end(), e) - events.begin();
    };
    EXPECT_LT(at("a was stopped"), at("a returned"));
    EXPECT_LT(at("a returned"), at("c started")) << "one task of a key at a time";
    EXPECT_EQ(std::count(events.begin(), events.end(), "b started"), 0);
  }

  // (c's message is in before d comes and would stop it.)
  ASSERT_TRUE(inbox.waitFor(2));
  // A stop of the key alone ends the running task and starts nothing.
  runner.run(hangs("d", false));
  ASSERT_TRUE(waitForEvent("d started"));
  runner.run(Cmd::stopTasks("dry-run"));
  ASSERT_TRUE(waitForEvent("d was stopped"));
  ASSERT_TRUE(waitForEvent("d returned"));
  runner.join();

  std::vector<std::string> delivered;
  for (const term::Msg& m : inbox.msgs) delivered.push_back(*term::customAs<std::string>(m));
  std::sort(delivered.begin(), delivered.end());
  EXPECT_EQ(delivered, (std::vector<std::string>{"c", "free"}))
      << "what a stopped task hands back is dropped";
}

}  // namespace
