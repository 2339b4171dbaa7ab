// Running a recipe one's own way: arguments from the form, back to the
// browser after a recipe with --stay, and the dry run of a recipe that asks
// for confirmation.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/harness.hpp"
#include "tests/e2e/screen_queries.hpp"

namespace e2e {
namespace {

using Args = std::vector<std::string>;

constexpr std::string_view kToggleSsh =
    "# Toggle the ssh server. Options: enable | disable | status\n"
    "toggle-ssh ACTION=\"\":\n"
    "    @echo ssh {{ACTION}}\n"
    "\n"
    "# Pass flags on\n"
    "with-flags NAME=\"\" +FLAGS=\"-q\":\n"
    "    @echo {{NAME}} {{FLAGS}}\n";

TEST(ArgumentForm, OffersTheChoicesAndRunsTheValueTyped) {
  TempDir recipes;
  recipes.write("00-test.just", kToggleSsh);
  FakeUjust ujust("recipe output\n");
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "toggle-ssh"; })) << s.screen();

  s.send("a");
  ASSERT_TRUE(s.waitForText("Arguments for toggle-ssh")) << s.screen();
  EXPECT_TRUE(s.screenContains("enable  disable  status  default \"\"")) << s.screen();
  EXPECT_TRUE(s.screenContains("Runs: ujust toggle-ssh")) << s.screen();

  s.send("disable");
  ASSERT_TRUE(s.waitForText("Runs: ujust toggle-ssh disable")) << s.screen();
  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(ujust.args(), (Args{"toggle-ssh", "disable"}));
  EXPECT_EQ(s.outputAfterAltScreen(),
            "\033[2J\033[HRunning recipe: toggle-ssh disable...\r\n\r\nrecipe output\r\n");
}

// Spaces and quotes reach ujust as typed, no shell between; the variadic
// last parameter takes one argument per word. Esc first goes back to the
// list, where Enter alone would run the bare recipe.
TEST(ArgumentForm, ValuesReachUjustAsTheyWereTyped) {
  TempDir recipes;
  recipes.write("00-test.just", kToggleSsh);
  FakeUjust ujust("");
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "toggle-ssh"; })) << s.screen();
  s.send(keys::down);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "with-flags"; })) << s.screen();

  s.send("a");
  ASSERT_TRUE(s.waitForText("Arguments for with-flags")) << s.screen();
  s.send(keys::esc);
  ASSERT_TRUE(s.waitFor([&] { return !s.screenContains("Arguments for"); })) << s.screen();
  s.send("a");
  ASSERT_TRUE(s.waitForText("Arguments for with-flags")) << s.screen();
  s.send("it's \"a  b\"; $(x)");
  s.send("\t");
  s.send("-v  --now");
  ASSERT_TRUE(s.waitForText("--now")) << s.screen();
  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(ujust.args(), (Args{"with-flags", "it's \"a  b\"; $(x)", "-v", "--now"}));
}

constexpr std::string_view kPrompt = "Press Enter to go back to the recipes, or q to quit";

TEST(Stay, BackToTheBrowserOnTheRecipeThenASecondOneAndItsStatus) {
  TempDir recipes;
  recipes.write("00-test.just",
                "# First\nalpha:\n    @echo a\n\n# Second\nbravo:\n    @echo b\n\n"
                "# Third\ncharlie:\n    @echo c\n");
  FakeUjust ujust("", 0, "[ \"$1\" = charlie ] && exit 5");
  Session s({.args = {"--stay"}, .recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "alpha"; })) << s.screen();
  s.send(keys::down);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "bravo"; })) << s.screen();
  s.send(keys::enter);
  ASSERT_TRUE(s.waitForText(kPrompt)) << s.screen();
  EXPECT_TRUE(s.screenContains("Recipe bravo ended with status 0.")) << s.screen();
  EXPECT_FALSE(s.altScreenActive());

  // The recipes are read afresh: one added meanwhile is there.
  recipes.write("01-more.just", "# Added\ndelta:\n    @echo d\n");
  s.send(keys::enter);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "bravo"; })) << s.screen();
  ASSERT_TRUE(s.waitForText("delta")) << s.screen();

  s.send(keys::down);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "charlie"; })) << s.screen();
  s.send(keys::enter);
  ASSERT_TRUE(s.waitForText("Recipe charlie ended with status 5.")) << s.screen();
  ASSERT_TRUE(s.waitForText(kPrompt)) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 5);
  EXPECT_EQ(ujust.args(), (Args{"charlie"}));
}

// Each launch is in the history before it starts: a plain run, and a run
// from the form under the recipe's name alone; the browser that --stay
// brings back reads the history again, so its finder lists the run first.
TEST(Stay, EachLaunchIsRecordedAndTheFinderSeesIt) {
  TempDir recipes;
  recipes.write("00-test.just", kToggleSsh);
  TempDir state;
  FakeUjust ujust("");
  Session s({.args = {"--stay"},
             .recipes = recipes.path(),
             .env = {{"XDG_STATE_HOME", state.path().string()}},
             .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "toggle-ssh"; })) << s.screen();
  s.send(keys::down);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "with-flags"; })) << s.screen();
  s.send(keys::enter);
  ASSERT_TRUE(s.waitForText(kPrompt)) << s.screen();
  s.send(keys::enter);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "with-flags"; })) << s.screen();
  s.send(keys::up);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "toggle-ssh"; })) << s.screen();
  s.send("/");
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "with-flags"; })) << s.screen();
  s.send(keys::esc);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "toggle-ssh"; })) << s.screen();

  s.send("a");
  ASSERT_TRUE(s.waitForText("Arguments for toggle-ssh")) << s.screen();
  s.send("status");
  ASSERT_TRUE(s.waitForText("Runs: ujust toggle-ssh status")) << s.screen();
  s.send(keys::enter);
  ASSERT_TRUE(s.waitForText("Recipe toggle-ssh status ended with status 0.")) << s.screen();
  ASSERT_TRUE(s.waitForText(kPrompt)) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(ujust.args(), (Args{"toggle-ssh", "status"}));
  const std::string history = readFile(state.path() / "ujust-tovrel" / "history");
  const auto plain = history.find(" with-flags\n");
  const auto withArguments = history.find(" toggle-ssh\n");
  EXPECT_NE(plain, std::string::npos) << history;
  EXPECT_NE(withArguments, std::string::npos) << history;
  EXPECT_LT(plain, withArguments) << history;
  EXPECT_EQ(history.find("status"), std::string::npos) << history;
}

// Whatever ends the program at the question leaves the terminal's modes as
// they were before it started: Ctrl+C (a key there: the recipe's status), a
// signal (its own status).
struct QuestionEnd {
  const char* name;
  std::string_view key;
  int signal;
  int status;
};

class Question : public ::testing::TestWithParam<QuestionEnd> {};

TEST_P(Question, EndsWithTheTerminalAsItWas) {
  TempDir recipes;
  recipes.write("00-test.just", "alpha:\n    @echo a\n");
  FakeUjust ujust("", 3);
  Session s({.args = {"--stay"}, .recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "alpha"; })) << s.screen();
  const termios before = s.terminalSettingsAtStart();
  s.send(keys::enter);
  ASSERT_TRUE(s.waitForText(kPrompt)) << s.screen();
  s.send("x");  // any other key waits on
  if (GetParam().signal != 0) {
    s.signal(GetParam().signal);
  } else {
    s.send(GetParam().key);
  }
  EXPECT_EQ(s.waitExit(), GetParam().status);
  const termios after = s.terminalSettings();
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "echo or line mode left off";
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0);
}

INSTANTIATE_TEST_SUITE_P(Stay, Question,
                         ::testing::Values(QuestionEnd{"ctrl_c", keys::ctrlC, 0, 3},
                                           QuestionEnd{"ctrl_d", "\x04", 0, 3},
                                           QuestionEnd{"term", "", SIGTERM, 128 + SIGTERM},
                                           QuestionEnd{"hup", "", SIGHUP, 128 + SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// `just -n` asks a [confirm] recipe's question too, and with nobody to answer
// prints only the refusal; the code panel shows the commands.
TEST(ConfirmRecipe, CodePanelShowsItsCommandsThroughTheRealJust) {
  if (!onPath("just")) GTEST_SKIP() << "the just command runner is not installed";
  TempDir recipes;
  recipes.write("00-test.just",
                "# Wipe the cache\n[confirm(\"Really wipe?\")]\nwipe-cache:\n"
                "    echo wiping the cache\n");
  Session s(
      {.cols = 160, .recipes = recipes.path(), .pathFirst = sourceDir() / "examples" / "bin"});
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "wipe-cache"; })) << s.screen();
  s.send("c");
  ASSERT_TRUE(s.waitForText("echo wiping the cache")) << s.screen();
  EXPECT_FALSE(s.screenContains("exit status")) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

}  // namespace
}  // namespace e2e
