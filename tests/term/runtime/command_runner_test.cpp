// The runner's threads: tasks share a small pool and timers one thread, so no
// storm of commands can multiply threads; timers keep their order and delay;
// tasks run, stop and fail as the loop expects. Threads are counted through the
// runner's thread events and timers run on a clock the test moves: nothing
// here sleeps or reads /proc.

#include "term/runtime/command_runner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "term/widgets/text_input.hpp"
#include "tests/term/runtime/manual_clock.hpp"
#include "tests/term/runtime/thread_tally.hpp"

namespace {

using namespace std::chrono_literals;
using term::Cmd;

using fixtures::ThreadTally;

// What the runner hands back, in arrival order.
struct Inbox {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<term::Msg> msgs;
  std::vector<std::string> failures;

  term::CommandRunner::Deliver deliver() {
    return [this](term::Msg m) {
      std::lock_guard lock(mutex);
      msgs.push_back(std::move(m));
      arrived.notify_all();
    };
  }
  term::CommandRunner::Fail fail() {
    return [this](term::Error error) {
      std::lock_guard lock(mutex);
      failures.push_back(std::move(error.text));
      arrived.notify_all();
    };
  }
  std::size_t size() {
    std::lock_guard lock(mutex);
    return msgs.size();
  }
  // Waits for `count` messages and `failed` failures; the limit only keeps a
  // broken runner from hanging the suite.
  bool waitFor(std::size_t count, std::size_t failed = 0) {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, 10s,
                            [&] { return msgs.size() >= count && failures.size() >= failed; });
  }
  std::vector<std::string> texts() {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (const term::Msg& m : msgs) out.push_back(*term::customAs<std::string>(m));
    return out;
  }
};

term::Msg key(const std::string& name) {
  return term::KeyMsg{name, "", false, false};
}

TEST(CommandRunnerThreads, ACursorStormKeepsOneTimerAndTheBlinkAsItWas) {
  Inbox inbox;
  ThreadTally tally;
  fixtures::ManualClock clock;
  {
    term::CommandRunner runner(inbox.deliver(), inbox.fail(), clock, tally.events());
    term::TextInput field;
    // Its timer is replaced by the first move's.
    runner.run(field.focus());
    field.value = U"some query";
    field.pos = 5;
    for (int i = 0; i < 20000; ++i) runner.run(field.update(key(i % 2 ? "left" : "right")));

    // Each move cancelled the timer before it: one blink arrives, of the
    // newest generation, a blink interval after the last move, and no other.
    ASSERT_TRUE(clock.advance(term::kBlinkInterval - 1ms));
    EXPECT_EQ(inbox.size(), 0u);
    ASSERT_TRUE(clock.advance(1ms));
    ASSERT_EQ(inbox.size(), 1u);
    ASSERT_TRUE(clock.advance(10 * term::kBlinkInterval));
    ASSERT_EQ(inbox.size(), 1u);
    const auto* blink = term::customAs<term::BlinkMsg>(inbox.msgs[0]);
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->generation, field.blinkGeneration);

    // It flips the phase and sets the next timer, which keeps the blinking going.
    EXPECT_TRUE(field.cursorVisible);
    runner.run(field.update(inbox.msgs[0]));
    EXPECT_FALSE(field.cursorVisible);
    ASSERT_TRUE(clock.advance(term::kBlinkInterval));
    ASSERT_EQ(inbox.size(), 2u);
    EXPECT_EQ(term::customAs<term::BlinkMsg>(inbox.msgs[1])->generation, field.blinkGeneration);

    // Without the focus the field's pending timer is gone: nothing more comes.
    runner.run(field.update(inbox.msgs[1]));
    runner.run(field.blur());
    ASSERT_TRUE(clock.advance(10 * term::kBlinkInterval));
    EXPECT_EQ(inbox.size(), 2u);
  }
  EXPECT_EQ(tally.started, 1) << "timers take one thread between them";
  EXPECT_EQ(tally.alive, 0) << "every thread ends with the runner";
}

TEST(CommandRunnerThreads, ManyTasksShareTheFixedPool) {
  Inbox inbox;
  ThreadTally tally;
  constexpr int kTasks = 2000;
  // The tasks hold their workers until every task is queued, so the whole
  // storm waits at once.
  std::mutex gateMutex;
  std::condition_variable gate;
  bool open = false;
  {
    term::CommandRunner runner(inbox.deliver(), inbox.fail(), term::steadyTimerClock(),
                               tally.events());
    for (int i = 0; i < kTasks; ++i) {
      runner.run(Cmd::task([&, i](std::stop_token) -> std::optional<term::Msg> {
        std::unique_lock lock(gateMutex);
        gate.wait(lock, [&] { return open; });
        return term::makeMsg(i);
      }));
    }
    {
      std::lock_guard lock(gateMutex);
      open = true;
    }
    gate.notify_all();
    ASSERT_TRUE(inbox.waitFor(kTasks));
  }
  // Every thread the runner made has started and ended by the time it is gone.
  EXPECT_LE(tally.started, static_cast<int>(term::CommandRunner::kMaxWorkers));
  EXPECT_EQ(tally.alive, 0);
}

TEST(CommandRunnerTimers, FireInDeadlineOrderAndNotAfterTheStop) {
  Inbox inbox;
  fixtures::ManualClock clock;
  term::CommandRunner runner(inbox.deliver(), inbox.fail(), clock);
  runner.run(Cmd::batch({Cmd::tick(60ms, term::makeMsg(std::string("late"))),
                         Cmd::tick(20ms, term::makeMsg(std::string("early"))),
                         Cmd::tick(20ms, term::makeMsg(std::string("early, set second"))),
                         Cmd::tick(40ms, term::makeMsg(std::string("replaced")), "k"),
                         Cmd::tick(40ms, term::makeMsg(std::string("middle")), "k")}));
  ASSERT_TRUE(clock.advance(19ms));
  EXPECT_EQ(inbox.texts(), std::vector<std::string>{});
  ASSERT_TRUE(clock.advance(1ms));
  EXPECT_EQ(inbox.texts(), (std::vector<std::string>{"early", "early, set second"}));
  ASSERT_TRUE(clock.advance(40ms));
  EXPECT_EQ(inbox.texts(),
            (std::vector<std::string>{"early", "early, set second", "middle", "late"}));

  // The stop ends the timer thread: what was pending, and what comes after,
  // has no thread left to deliver it.
  runner.run(Cmd::tick(30ms, term::makeMsg(std::string("pending at the stop"))));
  runner.requestStop();
  runner.run(Cmd::tick(0ms, term::makeMsg(std::string("after the stop"))));
  EXPECT_EQ(inbox.size(), 4u);
}

TEST(CommandRunnerTasks, RunsTasksReportsQuitAndStopsWorkersOnJoin) {
  Inbox inbox;
  term::CommandRunner runner(inbox.deliver(), inbox.fail());
  std::mutex mutex;
  std::condition_variable_any stopSeen;
  bool sawStop = false;
  const auto value = [](std::string v) {
    return Cmd::task([v](std::stop_token) { return std::optional(term::makeMsg(v)); });
  };
  const auto waitsForStop = Cmd::task([&](std::stop_token stop) {
    std::unique_lock lock(mutex);
    stopSeen.wait(lock, stop, [] { return false; });
    sawStop = true;
    return std::optional(term::makeMsg(std::string("too late")));
  });
  const auto throws = Cmd::task(
      [](std::stop_token) -> std::optional<term::Msg> { throw std::runtime_error("task broke"); });

  EXPECT_FALSE(runner.run(Cmd::none()));
  EXPECT_FALSE(runner.run(value("a")));
  ASSERT_TRUE(inbox.waitFor(1));
  // The worker that ran "a" is free again, or about to be: the task that
  // holds it must not leave the two after it waiting for it.
  EXPECT_FALSE(runner.run(Cmd::batch({waitsForStop, throws})));
  EXPECT_TRUE(runner.run(Cmd::batch({value("b"), Cmd::quit()})));
  EXPECT_TRUE(inbox.waitFor(2, 1)) << "a free place in the pool took them";
  runner.join();
  {
    std::lock_guard lock(mutex);
    EXPECT_TRUE(sawStop);
  }
  std::vector<std::string> delivered = inbox.texts();
  std::sort(delivered.begin(), delivered.end());
  EXPECT_EQ(delivered, (std::vector<std::string>{"a", "b"}))
      << "a stopped task's message is dropped";
  EXPECT_EQ(inbox.failures, (std::vector<std::string>{"task broke"}));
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
