// The code panel's dry run driven through Update as the runtime drives it: the
// commands Update returns are looked into, the timers' messages are handed
// back by the test when it chooses (no clock runs), and the task is run
// in place, against a stand-in runner that starts nothing.

#include "browser/dry_run_schedule.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "browser/model.hpp"
#include "tests/browser/fake_process_runner.hpp"
#include "tests/browser/fixtures.hpp"

namespace browser {
namespace {

using term::Cmd;
using term::Msg;
using Argv = std::vector<std::string>;

Msg key(const std::string& text) {
  return term::KeyMsg{text, text.size() == 1 ? text : "", false, false};
}
Msg wheel(bool down, int x, int y) {
  term::MouseMsg m;
  m.x = x, m.y = y, m.action = term::MouseAction::Press;
  m.button = down ? term::MouseButton::WheelDown : term::MouseButton::WheelUp;
  return m;
}

// The leaves of a command, batches opened.
void flatten(const Cmd& c, std::vector<const Cmd*>& out) {
  if (c.kind() == Cmd::Kind::Batch) {
    for (const Cmd& child : c.children()) flatten(child, out);
  } else if (!c.empty()) {
    out.push_back(&c);
  }
}

// What one Update asked of the runtime, as far as the dry run goes.
struct Asked {
  bool stop = false;                    // stop the running dry run
  std::optional<std::uint64_t> settle;  // the settle timer, for this generation
  std::optional<std::uint64_t> notice;  // the running notice's timer
  std::optional<Cmd::TaskFn> task;      // the dry run itself

  bool nothing() const { return !stop && !settle && !notice && !task; }
};

Asked asked(const Cmd& cmd) {
  std::vector<const Cmd*> leaves;
  flatten(cmd, leaves);
  Asked a;
  for (const Cmd* c : leaves) {
    if (c->kind() == Cmd::Kind::StopTasks && c->taskKey() == kDryRunTaskKey) a.stop = true;
    if (c->kind() == Cmd::Kind::Task && c->taskKey() == kDryRunTaskKey) a.task = c->taskFn();
    if (c->kind() != Cmd::Kind::Tick) continue;
    if (const auto* s = term::customAs<DryRunSettledMsg>(c->tickMsg())) {
      EXPECT_EQ(c->tickDelay(), kDryRunSettle);
      EXPECT_EQ(c->tickKey(), kDryRunSettleKey);
      a.settle = s->generation;
    }
    if (const auto* n = term::customAs<DryRunSlowMsg>(c->tickMsg())) {
      EXPECT_EQ(c->tickDelay(), kDryRunNoticeDelay);
      EXPECT_EQ(c->tickKey(), kDryRunNoticeKey);
      a.notice = n->generation;
    }
  }
  return a;
}

class DryRunSchedule : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ = initialModelFrom(testing::makeCatalogue(
        {{"Apps", {"alpha", "beta", "gamma", "delta"}}, {"Misc", {"misc"}}}));
    m_.processRunner = runner_;
  }

  Asked send(const Msg& msg) {
    auto [next, cmd] = m_.Update(msg);
    m_ = std::move(next);
    return asked(cmd);
  }
  // The settle timer fires: the dry run's task comes back.
  Cmd::TaskFn settle(std::uint64_t generation) {
    Asked a = send(term::makeMsg(DryRunSettledMsg{generation}));
    return a.task ? *a.task : Cmd::TaskFn();
  }
  // Runs a task to its message, as a worker would.
  static std::optional<Msg> run(const Cmd::TaskFn& task, std::stop_token stop = {}) {
    return task ? task(stop) : std::nullopt;
  }
  // The panel's text, lines joined with "|".
  std::string panel() const {
    std::string out;
    if (!m_.codeViewport.lines) return out;
    for (std::size_t i = 0; i < m_.codeViewport.lines->size(); ++i)
      out += (i ? "|" : "") + std::string(m_.codeViewport.lines->text(i));
    return out;
  }
  std::string title() const {
    const recipe* r = highlightedRecipe(m_);
    return r ? std::string(r->name) : "";
  }
  // Opens the panel beside the list and lets its first dry run finish.
  void openAndFinish() {
    send(term::WindowSizeMsg{160, 40});
    const Asked a = send(key("c"));
    ASSERT_TRUE(a.settle);
    auto done = run(settle(*a.settle));
    ASSERT_TRUE(done);
    send(*done);
    ASSERT_EQ(panel(), "dry run of alpha|");
  }

  std::shared_ptr<testing::FakeProcessRunner> runner_ =
      std::make_shared<testing::FakeProcessRunner>();
  model m_;
};

TEST_F(DryRunSchedule, RunsWhenThePanelOpensAndWhenTheHighlightMovesToAnotherRecipe) {
  send(term::WindowSizeMsg{160, 40});
  EXPECT_TRUE(send(key("down")).nothing()) << "the panel is closed";
  EXPECT_TRUE(send(key("up")).nothing());

  // Opening asks for a settle and a notice timer; the run starts on the settle.
  const Asked opened = send(key("c"));
  ASSERT_TRUE(opened.settle && opened.notice);
  EXPECT_EQ(*opened.settle, *opened.notice);
  EXPECT_FALSE(opened.task) << "not before the keys have paused";
  EXPECT_TRUE(runner_->runs().empty());
  auto done = run(settle(*opened.settle));
  ASSERT_TRUE(done);
  EXPECT_EQ(runner_->runs(), (std::vector<Argv>{{"ujust", "-n", "alpha"}}));
  send(*done);
  EXPECT_EQ(panel(), "dry run of alpha|");

  // Nothing that leaves the highlighted recipe where it is runs it again: the
  // wheel over either panel at the list's end, a resize, other keys, a
  // category move that cannot go further.
  for (const Msg& msg : {wheel(true, 100, 10), wheel(false, 100, 10), wheel(false, 10, 12),
                         Msg(term::WindowSizeMsg{170, 40}), key("x"), key("left"), key("up")}) {
    EXPECT_TRUE(send(msg).nothing());
  }

  // Another recipe: the running one is stopped; the old text stands until the
  // new one comes, under the new title.
  const Asked moved = send(key("down"));
  EXPECT_TRUE(moved.stop);
  ASSERT_TRUE(moved.settle);
  EXPECT_GT(*moved.settle, *opened.settle);
  EXPECT_EQ(title(), "beta");
  EXPECT_EQ(panel(), "dry run of alpha|");
  send(*run(settle(*moved.settle)));
  EXPECT_EQ(panel(), "dry run of beta|");

  // Closing stops what runs; opening again runs afresh, for the same recipe.
  EXPECT_TRUE(send(key("c")).stop);
  const Asked reopened = send(key("c"));
  ASSERT_TRUE(reopened.settle);
  send(*run(settle(*reopened.settle)));
  EXPECT_EQ(runner_->runs(),
            (std::vector<Argv>{
                {"ujust", "-n", "alpha"}, {"ujust", "-n", "beta"}, {"ujust", "-n", "beta"}}));
}

// `just -n` asks a recipe's confirmation as a run would, and with nobody to
// answer shows only the refusal: the dry run of such a recipe says yes.
TEST(DryRunOfAConfirmRecipe, SaysYesToTheQuestion) {
  auto runner = std::make_shared<testing::FakeProcessRunner>();
  model m = initialModelFrom(
      fixtures::makeCatalogue({{"Apps", {{"alpha", ""}, {"wipe", "", 0, "", true}}}}));
  m.processRunner = runner;
  const auto send = [&](const Msg& msg) {
    auto [next, cmd] = m.Update(msg);
    m = std::move(next);
    return asked(cmd);
  };
  send(term::WindowSizeMsg{160, 40});
  send(key("c"));
  const Asked moved = send(key("down"));
  ASSERT_TRUE(moved.settle);
  const Asked settled = send(term::makeMsg(DryRunSettledMsg{*moved.settle}));
  ASSERT_TRUE(settled.task);
  (void)(*settled.task)({});
  EXPECT_EQ(runner->runs(), (std::vector<Argv>{{"ujust", "-n", "--yes", "wipe"}}));
}

TEST_F(DryRunSchedule, TheCodePanelAloneScrollsWithoutRunningAgain) {
  send(term::WindowSizeMsg{80, 24});
  const Asked opened = send(key("c"));
  ASSERT_TRUE(opened.settle);
  send(*run(settle(*opened.settle)));
  for (const Msg& msg : {key("down"), key("up"), wheel(true, 10, 10), wheel(false, 10, 10),
                         key("right"), Msg(term::WindowSizeMsg{90, 30})}) {
    EXPECT_TRUE(send(msg).nothing());
  }
  EXPECT_EQ(runner_->runs().size(), 1u);
}

TEST_F(DryRunSchedule, NewestWinsAndOlderAnswersAreDropped) {
  openAndFinish();
  // A burst of keys: each stops what runs and moves the settle on; only the
  // last one's settle starts a run.
  std::vector<std::uint64_t> generations;
  for (int i = 0; i < 3; ++i) {
    const Asked a = send(key("down"));
    EXPECT_TRUE(a.stop);
    ASSERT_TRUE(a.settle);
    generations.push_back(*a.settle);
  }
  EXPECT_EQ(title(), "delta");
  EXPECT_FALSE(settle(generations[0])) << "a settle that was moved on starts nothing";
  EXPECT_FALSE(settle(generations[1]));
  Cmd::TaskFn last = settle(generations[2]);
  ASSERT_TRUE(last);

  // An answer for a recipe no longer highlighted is dropped, even one that
  // got through; the current one shows.
  send(term::makeMsg(DryRunDoneMsg{generations[0], term::Viewport::contentOf("stale")}));
  EXPECT_EQ(panel(), "dry run of alpha|");
  send(*run(last));
  EXPECT_EQ(panel(), "dry run of delta|");
  EXPECT_EQ(runner_->runs().back(), (Argv{"ujust", "-n", "delta"}));

  // A task whose stop was requested hands nothing back.
  send(key("up"));
  std::stop_source stopped;
  stopped.request_stop();
  EXPECT_FALSE(
      run(*send(term::makeMsg(DryRunSettledMsg{m_.dryRun.generation})).task, stopped.get_token()));
}

// While `slow` stands the drawing side shows the running notice in place of
// the panel's text.
TEST_F(DryRunSchedule, TheRunningNoticeStandsOnlyWhileTheAnswerIsLate) {
  openAndFinish();
  const Asked moved = send(key("down"));
  ASSERT_TRUE(moved.notice);
  EXPECT_FALSE(m_.dryRun.slow) << "not at once";
  EXPECT_EQ(panel(), "dry run of alpha|") << "the previous text stands meanwhile";
  send(term::makeMsg(DryRunSlowMsg{*moved.notice}));
  EXPECT_TRUE(m_.dryRun.slow);
  EXPECT_EQ(m_.dryRun.recipe, "beta");

  send(*run(settle(*moved.settle)));
  EXPECT_FALSE(m_.dryRun.slow);
  EXPECT_EQ(panel(), "dry run of beta|");

  // A notice timer of a request that has been answered shows nothing.
  send(term::makeMsg(DryRunSlowMsg{*moved.notice}));
  EXPECT_FALSE(m_.dryRun.slow);
}

TEST_F(DryRunSchedule, AnEmptyListEmptiesThePanel) {
  openAndFinish();
  send(key("s"));
  Asked typed;
  for (const char* c : {"z", "z", "z"}) typed = send(term::KeyMsg{c, c, false, false});
  EXPECT_EQ(title(), "");
  EXPECT_EQ(panel(), "");
  // A match again: its dry run is asked for.
  send(key("backspace"));
  send(key("backspace"));
  const Asked back = send(term::KeyMsg{"backspace", "", false, false});
  EXPECT_EQ(title(), "alpha");
  ASSERT_TRUE(back.settle);
}

}  // namespace
}  // namespace browser
