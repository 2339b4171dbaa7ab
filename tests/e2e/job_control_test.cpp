// Ctrl+Z typed at the terminal, as a job-control shell's user types it: while
// the program starts (echo off for the colour query) and while a recipe runs.
// The stop request from outside while the browser runs is in lifecycle_test.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <string>
#include <string_view>

#include "tests/e2e/harness.hpp"
#include "tests/e2e/screen_queries.hpp"
#include "tests/e2e/three_recipes.hpp"

namespace e2e {
namespace {

constexpr std::string_view kCtrlZ = "\x1a";
constexpr std::string_view kColourQuery = "\033]11;?";

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag;
}

std::size_t timesWritten(const Session& s, std::string_view bytes) {
  std::size_t n = 0;
  for (auto at = s.terminalOutput().find(bytes); at != std::string::npos;
       at = s.terminalOutput().find(bytes, at + bytes.size()))
    ++n;
  return n;
}

// The terminal leaves the colour query unanswered, which holds the program
// in its start with echo and line mode off for as long as the test needs.
TEST(CtrlZ, WhileStartingGivesTheTerminalBackAndAsksAgainOnceContinued) {
  TempDir recipes;
  recipes.write("00-test.just", kThreeRecipes);
  Session s({.recipes = recipes.path(), .jobControl = true, .unansweredQueries = true});
  const termios before = s.terminalSettingsAtStart();
  ASSERT_TRUE(s.waitFor([&] {
    return timesWritten(s, kColourQuery) == 1 && !(s.terminalSettings().c_lflag & ECHO);
  })) << "the colour query never turned echo off";

  s.send(kCtrlZ);
  ASSERT_TRUE(s.waitFor([&] { return s.stopped(); })) << "the shell must see the job stopped";
  EXPECT_TRUE(sameModes(s.terminalSettings(), before)) << "echo left off for the shell";
  EXPECT_FALSE(s.altScreenActive());

  // `fg`: the query's modes again, and the query again, since an answer that
  // came before the stop was dropped with it. This one is answered.
  s.answerQueries();
  s.signal(SIGCONT);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "alpha"; })) << s.screen();
  EXPECT_EQ(timesWritten(s, kColourQuery), 2u);
  EXPECT_EQ(s.terminalSettings().c_lflag & (ICANON | ECHO), 0u);

  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_TRUE(sameModes(s.terminalSettings(), before));
}

// The recipe has the terminal in its ordinary modes, so Ctrl+Z stops the
// whole job; one `fg` (SIGCONT to the job's process group) takes it up again.
TEST(CtrlZ, WhileARecipeRunsStopsTheJobUntilOneContinue) {
  TempDir recipes;
  recipes.write("00-test.just", kThreeRecipes);
  FakeUjust ujust("", 0, "echo waiting; read answer; echo \"got $answer\"");
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir(), .jobControl = true});
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "alpha"; })) << s.screen();
  s.send(keys::enter);
  ASSERT_TRUE(s.waitForText("waiting")) << s.screen();

  s.send(kCtrlZ);
  ASSERT_TRUE(s.waitFor([&] { return s.stopped(); })) << "the shell must see the job stopped";
  ASSERT_EQ(::kill(-s.programPid(), SIGCONT), 0);
  ASSERT_TRUE(s.waitFor([&] { return !s.stopped(); })) << s.screen();

  s.send("yes\r");
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_NE(s.output().find("got yes"), std::string::npos) << s.output();
}

}  // namespace
}  // namespace e2e
