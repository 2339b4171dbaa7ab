// The browser on the sample recipes, driven by keys, clicks and resizes as a
// user would, read back from the screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/harness.hpp"
#include "tests/e2e/screen_queries.hpp"

namespace e2e {
namespace {

// Screen rows on a terminal of `rows` rows: the list starts below the 8-row
// header and the footer's first line names the highlighted recipe.
int selectedRow(int rows) {
  return rows - 7;
}

// The samples' categories in tab order, with their first recipes.
//   Apps:      install-flatpaks, install-brew, install-office, set-default-browser,
//              reset_flatpak_overrides, install-password-manager
//   Dev-Tools: create-dev-box, ...
//   System (last tab): toggle-updates, ...

// Waits until `name` is highlighted and named in the footer.
bool waitForHighlight(Session& s, const std::string& name) {
  return s.waitFor([&] {
    return highlightedName(s) == name &&
           s.row(selectedRow(s.rows())).find("Selected: " + name) != std::string::npos;
  });
}

std::string wheelDown(int col, int row) {
  return "\033[<65;" + std::to_string(col + 1) + ";" + std::to_string(row + 1) + "M";
}

struct KeyCase {
  const char* name;
  std::vector<std::string_view> keys;
  std::string highlighted;
};

class Keyboard : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keyboard, ArrowsMoveTheHighlight) {
  Session s;
  ASSERT_TRUE(waitForHighlight(s, "install-flatpaks")) << s.screen();
  for (std::string_view key : GetParam().keys) s.send(key);
  EXPECT_TRUE(waitForHighlight(s, GetParam().highlighted)) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, Keyboard,
    ::testing::Values(
        KeyCase{"down", {keys::down}, "install-brew"},
        KeyCase{"up_stops_at_the_top", {keys::down, keys::up, keys::up}, "install-flatpaks"},
        KeyCase{
            "down_stops_at_the_bottom",
            {keys::down, keys::down, keys::down, keys::down, keys::down, keys::down, keys::down},
            "install-password-manager"},
        KeyCase{"right_opens_the_next_tab_at_its_top", {keys::down, keys::right}, "create-dev-box"},
        KeyCase{"left_on_the_first_tab_keeps_the_row", {keys::down, keys::left}, "install-brew"},
        KeyCase{"right_stops_at_the_last_tab",
                {keys::right, keys::right, keys::right, keys::right, keys::right, keys::right},
                "toggle-updates"},
        KeyCase{"left_comes_back", {keys::right, keys::left}, "install-flatpaks"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NotQuitCase {
  const char* name;
  std::string_view bytes;
};

class NotAQuitKey : public ::testing::TestWithParam<NotQuitCase> {};

// Input that contains the quit letter but is not the "q" key. The arrow that
// follows is handled only if the program is still running.
TEST_P(NotAQuitKey, KeepsTheBrowserRunning) {
  FakeUjust ujust;
  Session s({.pathFirst = ujust.binDir()});
  ASSERT_TRUE(waitForHighlight(s, "install-flatpaks")) << s.screen();
  s.send(GetParam().bytes);
  s.send(keys::down);
  EXPECT_TRUE(waitForHighlight(s, "install-brew")) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_FALSE(ujust.ran());
}

INSTANTIATE_TEST_SUITE_P(Input, NotAQuitKey,
                         ::testing::Values(NotQuitCase{"alt_q", "\033q"},
                                           NotQuitCase{"two_letters_in_one_read", "qq"},
                                           NotQuitCase{"pasted_q", "\033[200~q\033[201~"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mouse, ClickHighlightsThenLaunches) {
  FakeUjust ujust;
  Session s({.pathFirst = ujust.binDir()});
  ASSERT_TRUE(waitForHighlight(s, "install-flatpaks")) << s.screen();

  // Third row of the list: install-office. Only the release counts, so a
  // press alone changes nothing.
  const int row = kFirstListRow + 2;
  s.press(4, row);
  s.release(4, row);
  ASSERT_TRUE(waitForHighlight(s, "install-office")) << s.screen();
  EXPECT_FALSE(ujust.ran());

  s.click(4, row);
  EXPECT_EQ(s.waitExit(), 0) << s.screen();
  EXPECT_EQ(ujust.args(), std::vector<std::string>{"install-office"});
}

TEST(Mouse, ClickOnTheHighlightedRowLaunchesAtOnce) {
  FakeUjust ujust;
  Session s({.pathFirst = ujust.binDir()});
  ASSERT_TRUE(waitForHighlight(s, "install-flatpaks")) << s.screen();
  s.click(3, kFirstListRow);
  EXPECT_EQ(s.waitExit(), 0) << s.screen();
  EXPECT_EQ(ujust.args(), std::vector<std::string>{"install-flatpaks"});
}

TEST(Mouse, TabsAndWheel) {
  FakeUjust ujust;
  Session s({.pathFirst = ujust.binDir()});
  ASSERT_TRUE(waitForHighlight(s, "install-flatpaks")) << s.screen();

  s.send(wheelDown(10, kFirstListRow + 3));
  ASSERT_TRUE(waitForHighlight(s, "install-brew")) << s.screen();

  s.click(60, 3);  // the right-hand neighbour tab
  ASSERT_TRUE(waitForHighlight(s, "create-dev-box")) << s.screen();
  s.click(10, 3);  // and back
  ASSERT_TRUE(waitForHighlight(s, "install-flatpaks")) << s.screen();

  // A click outside every zone (the footer) does nothing.
  s.click(10, selectedRow(s.rows()));
  s.send(keys::down);
  ASSERT_TRUE(waitForHighlight(s, "install-brew")) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_FALSE(ujust.ran());
}

TEST(Resize, TooNarrowShowsTheNoticeAndComesBack) {
  Session s;
  ASSERT_TRUE(waitForHighlight(s, "install-flatpaks")) << s.screen();
  s.send(keys::down);
  ASSERT_TRUE(waitForHighlight(s, "install-brew")) << s.screen();

  s.resize(79, 24);
  ASSERT_TRUE(s.waitForText("Your terminal size is too small.")) << s.screen();
  EXPECT_TRUE(s.screenContains("Please resize the terminal window."));
  EXPECT_FALSE(s.screenContains("Available ujust recipes"));

  // Taller than before: the list takes the extra rows and the footer moves down.
  s.resize(80, 30);
  ASSERT_TRUE(waitForHighlight(s, "install-brew")) << s.screen();
  EXPECT_FALSE(s.screenContains("too small"));
  EXPECT_EQ(s.findRow("Available ujust recipes"), 1) << s.screen();
  EXPECT_EQ(s.findRow("Selected: install-brew"), selectedRow(30)) << s.screen();

  s.resize(80, 19);
  ASSERT_TRUE(s.waitForText("Your terminal size is too small.")) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

TEST(SampleLaunch, EnterRunsTheHighlightedSample) {
  FakeUjust ujust;
  Session s({.pathFirst = ujust.binDir()});
  ASSERT_TRUE(waitForHighlight(s, "install-flatpaks")) << s.screen();
  s.send(keys::right);
  s.send(keys::down);
  ASSERT_TRUE(waitForHighlight(s, "install-editor")) << s.screen();
  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(ujust.args(), std::vector<std::string>{"install-editor"});
  EXPECT_EQ(s.outputAfterAltScreen().rfind("\033[2J\033[HRunning recipe: install-editor...", 0), 0u)
      << s.outputAfterAltScreen();
}

TEST(Search, TypedQueryFindsARecipeAcrossCategories) {
  FakeUjust ujust;
  Session s({.pathFirst = ujust.binDir()});
  ASSERT_TRUE(waitForHighlight(s, "install-flatpaks")) << s.screen();
  s.send("s");
  ASSERT_TRUE(s.waitFor([&] { return s.row(3).rfind("│> ", 0) == 0; })) << s.screen();
  s.send("steam");
  ASSERT_TRUE(waitForHighlight(s, "install-steam")) << s.screen();
  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(ujust.args(), std::vector<std::string>{"install-steam"});
}

struct ColourCase {
  const char* name;
  std::map<std::string, std::optional<std::string>> env;
  bool styled;
};

class HighlightStyle : public ::testing::TestWithParam<ColourCase> {};

TEST_P(HighlightStyle, FollowsTheColourSettings) {
  Session s({.env = GetParam().env});
  ASSERT_TRUE(waitForHighlight(s, "install-flatpaks")) << s.screen();
  const CellAttrs highlighted = s.attrs(kFirstListRow, 3);
  const CellAttrs plain = s.attrs(kFirstListRow + 1, 3);
  if (GetParam().styled) {
    EXPECT_TRUE(highlighted.bold);
    EXPECT_FALSE(plain.bold);
    EXPECT_NE(highlighted.fgIndex, plain.fgIndex);
  } else {
    EXPECT_FALSE(highlighted.bold);
    EXPECT_EQ(highlighted.fgIndex, std::nullopt);
    EXPECT_EQ(plain.fgIndex, std::nullopt);
    EXPECT_EQ(s.output().find("\033[1m"), std::string::npos);
  }
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Environment, HighlightStyle,
    ::testing::Values(
        ColourCase{"xterm_256color",
                   {{"CI", std::nullopt}, {"NO_COLOR", std::nullopt}, {"COLORTERM", std::nullopt}},
                   true},
        ColourCase{"no_color", {{"CI", std::nullopt}, {"NO_COLOR", "1"}}, false},
        ColourCase{"ci", {{"CI", "true"}, {"NO_COLOR", std::nullopt}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The demo path: the sample ujust hands the samples to the real `just`, whose
// dry run fills the code panel, and Enter then runs the recipe for real.
TEST(SampleUjust, DryRunInTheCodePanelThenTheRecipeRuns) {
  if (!onPath("just")) GTEST_SKIP() << "the just command runner is not installed";
  Session s({.pathFirst = sourceDir() / "examples" / "bin"});
  ASSERT_TRUE(waitForHighlight(s, "install-flatpaks")) << s.screen();
  s.send("c");
  ASSERT_TRUE(s.waitForText("echo \"Would install the Flatpaks")) << s.screen();
  EXPECT_EQ(s.findRow("install-flatpaks"), 1) << "the code panel's title names the recipe";
  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_NE(s.outputAfterAltScreen().find(
                "Would install the Flatpaks listed in the image's flatpak list"),
            std::string::npos)
      << s.outputAfterAltScreen();
}

}  // namespace
}  // namespace e2e
