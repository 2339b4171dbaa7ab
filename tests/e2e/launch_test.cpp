// Choosing a recipe ends the browser and runs it through `ujust` in the
// ordinary screen.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/e2e/harness.hpp"

namespace e2e {
namespace {

// One category, so the first row of the first tab is known without the
// catalogue's sorting getting in the way.
constexpr std::string_view kOneRecipe =
    "# Say hello\n"
    "hello-world:\n"
    "    @echo hello\n"
    "\n"
    "# Say goodbye\n"
    "good_bye:\n"
    "    @echo bye\n";

const std::string kBanner = "\033[2J\033[HRunning recipe: hello-world...\r\n\r\n";

struct LaunchCase {
  const char* name;
  int recipeStatus;
};

class RecipeLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(RecipeLaunch, EnterRunsTheHighlightedRecipeWithoutStdin) {
  TempDir recipes;
  recipes.write("00-test.just", kOneRecipe);
  FakeUjust ujust("recipe output\n", GetParam().recipeStatus);
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitForScreen()) << s.output();

  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0) << "the recipe's own status is not passed on";
  EXPECT_EQ(s.outputAfterAltScreen(), kBanner + "recipe output\r\n");
  ASSERT_TRUE(ujust.ran());
  EXPECT_EQ(ujust.args(), std::vector<std::string>{"hello-world"});
  EXPECT_EQ(ujust.stdinText(), "") << "the recipe must read end-of-file, not the terminal";
  EXPECT_NE(s.findRow("Running recipe: hello-world..."), -1) << s.screen();
}

INSTANTIATE_TEST_SUITE_P(RecipeStatus, RecipeLaunch,
                         ::testing::Values(LaunchCase{"succeeds", 0}, LaunchCase{"fails", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Launch, MissingUjustIsNotReported) {
  TempDir recipes;
  recipes.write("00-test.just", kOneRecipe);
  TempDir emptyBin;
  Session s({.recipes = recipes.path(), .env = {{"PATH", emptyBin.path().string()}}});
  ASSERT_TRUE(s.waitForScreen()) << s.output();

  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(s.outputAfterAltScreen(), kBanner);
}

TEST(Launch, CtrlCAtTheTerminalInterruptsTheRecipeAndTheProgram) {
  TempDir recipes;
  recipes.write("00-test.just", kOneRecipe);
  FakeUjust ujust("waiting\n", 0, "sleep 60");
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitForScreen()) << s.output();
  s.send(keys::enter);
  ASSERT_TRUE(s.waitForText("waiting")) << s.screen();

  // The terminal is back in its ordinary mode, so Ctrl+C is the interrupt
  // signal for the whole foreground group, and the program no longer catches it.
  s.send(keys::ctrlC);
  EXPECT_EQ(s.waitExit(), 128 + SIGINT);
}

}  // namespace
}  // namespace e2e
