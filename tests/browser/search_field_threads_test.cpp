// The browser's search field under a storm of cursor moves, its commands run
// as the program runs them: on the runtime's command runner, whose threads
// are counted through its thread events and whose timers run on a clock the
// test moves. Each move sets a new blink timer; the storm must cost neither a
// thread per move nor a pile of pending blinks, and the cursor must blink as
// before once the keys stop.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "browser/model.hpp"
#include "term/runtime/command_runner.hpp"
#include "tests/browser/fixtures.hpp"
#include "tests/term/runtime/manual_clock.hpp"
#include "tests/term/runtime/thread_tally.hpp"

namespace browser {
namespace {

using namespace std::chrono_literals;

// What the runner hands back, in arrival order.
struct Inbox {
  std::mutex mutex;
  std::vector<term::Msg> msgs;
  std::vector<std::string> failures;

  std::vector<term::Msg> taken() {
    std::lock_guard lock(mutex);
    return std::move(msgs);
  }
};

term::Msg key(const std::string& name, const std::string& text = "") {
  return term::KeyMsg{name, text, false, false};
}

TEST(SearchFieldThreads, ACursorStormKeepsOneTimerThreadAndOneBlink) {
  Inbox inbox;
  fixtures::ThreadTally tally;
  fixtures::ManualClock clock;
  model m = initialModelFrom(testing::makeCatalogue({{"General", {"xab", "ba", "ab", "a-b"}}}));
  {
    term::CommandRunner runner(
        [&](term::Msg msg) {
          std::lock_guard lock(inbox.mutex);
          inbox.msgs.push_back(std::move(msg));
        },
        [&](term::Error error) {
          std::lock_guard lock(inbox.mutex);
          inbox.failures.push_back(std::move(error.text));
        },
        clock, tally.events());
    const auto send = [&](const term::Msg& msg) {
      auto [next, cmd] = m.Update(msg);
      m = std::move(next);
      runner.run(cmd);
    };
    send(term::WindowSizeMsg{80, 24});
    send(key("s"));
    send(key("a", "a"));
    send(key("b", "b"));
    ASSERT_EQ(m.searchQuery, "ab");
    for (int i = 0; i < 4000; ++i) send(key(i % 2 ? "right" : "left"));

    // Each move cancelled the blink before it: one arrives, of the newest
    // generation, a blink interval after the last move, and no other.
    ASSERT_TRUE(clock.advance(term::kBlinkInterval - 1ms));
    EXPECT_TRUE(inbox.taken().empty());
    ASSERT_TRUE(clock.advance(1ms));
    ASSERT_TRUE(clock.advance(10 * term::kBlinkInterval));
    std::vector<term::Msg> blinks = inbox.taken();
    ASSERT_EQ(blinks.size(), 1u);
    const auto* blink = term::customAs<term::BlinkMsg>(blinks[0]);
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->generation, m.textInput.blinkGeneration);

    // It flips the cursor and sets the next blink, which keeps it going.
    const bool shown = m.textInput.cursorVisible;
    send(blinks[0]);
    EXPECT_NE(m.textInput.cursorVisible, shown);
    ASSERT_TRUE(clock.advance(term::kBlinkInterval));
    blinks = inbox.taken();
    ASSERT_EQ(blinks.size(), 1u);
    send(blinks[0]);
    EXPECT_EQ(m.textInput.cursorVisible, shown);
    EXPECT_EQ(m.searchQuery, "ab");
  }
  EXPECT_TRUE(inbox.failures.empty());
  EXPECT_EQ(tally.started, 1) << "the timers take one thread between them, and nothing else runs";
  EXPECT_EQ(tally.alive, 0) << "every thread ends with the runner";
}

}  // namespace
}  // namespace browser
