// Choosing a recipe ends the browser and runs it through `ujust` in the
// ordinary screen, on the terminal, and the recipe's status is the program's.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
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
  std::string then;  // shell command the recipe runs after its output
  int expectedStatus;
};

class RecipeLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(RecipeLaunch, EnterRunsTheHighlightedRecipeAndEndsWithItsStatus) {
  TempDir recipes;
  recipes.write("00-test.just", kOneRecipe);
  FakeUjust ujust("recipe output\n", GetParam().recipeStatus, GetParam().then);
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitForScreen()) << s.output();

  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), GetParam().expectedStatus);
  EXPECT_EQ(s.outputAfterAltScreen(), kBanner + "recipe output\r\n");
  ASSERT_TRUE(ujust.ran());
  EXPECT_EQ(ujust.args(), std::vector<std::string>{"hello-world"});
  EXPECT_NE(s.findRow("Running recipe: hello-world..."), -1) << s.screen();
}

INSTANTIATE_TEST_SUITE_P(
    RecipeStatus, RecipeLaunch,
    ::testing::Values(LaunchCase{"succeeds", 0, "", 0}, LaunchCase{"fails", 3, "", 3},
                      LaunchCase{"killed_by_a_signal", 0, "kill -INT $$", 128 + SIGINT}),
    [](const auto& info) { return std::string(info.param.name); });

class RecipeInput : public ::testing::TestWithParam<Input> {};

TEST_P(RecipeInput, RecipeReadsAnswersFromTheTerminal) {
  TempDir recipes;
  recipes.write("00-test.just", kOneRecipe);
  FakeUjust ujust("", 0,
                  "[ -t 0 ] && [ -t 1 ] && [ -t 2 ] && echo 'all three on the terminal'\n"
                  "printf 'Your name? '\n"
                  "IFS= read -r name\n"
                  "echo \"Hello, $name!\"");
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir(), .input = GetParam()});
  ASSERT_TRUE(s.waitForScreen()) << s.output();
  s.send(keys::enter);
  ASSERT_TRUE(s.waitForText("Your name?")) << s.screen();

  s.send("Ada\r");
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(s.outputAfterAltScreen(),
            kBanner + "all three on the terminal\r\nYour name? Ada\r\nHello, Ada!\r\n");
}

// Also when the program's own standard input is not the terminal: the keys
// came from the terminal, and so do the recipe's answers.
INSTANTIATE_TEST_SUITE_P(Launch, RecipeInput, ::testing::Values(Input::Pty, Input::DevNull),
                         [](const auto& info) {
                           return std::string(info.param == Input::Pty ? "stdin_is_the_terminal"
                                                                       : "stdin_redirected");
                         });

TEST(Launch, MissingUjustIsReportedWithStatus127) {
  TempDir recipes;
  recipes.write("00-test.just", kOneRecipe);
  TempDir emptyBin;
  Session s({.recipes = recipes.path(), .env = {{"PATH", emptyBin.path().string()}}});
  ASSERT_TRUE(s.waitForScreen()) << s.output();

  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 127);
  EXPECT_EQ(
      s.outputAfterAltScreen(),
      kBanner + "Error running recipe: exec: \"ujust\": executable file not found in $PATH\r\n");
}

struct FoundUjustCase {
  const char* name;
  std::string content;
  std::filesystem::perms perms;
  int status;
  std::string after;  // after the banner; PATH stands for the file's path
};

class FoundUjust : public ::testing::TestWithParam<FoundUjustCase> {};

// A `ujust` that is there but is no program of its own runs, or fails, as
// execvp and a shell would have it.
TEST_P(FoundUjust, RunsOrFailsAsExecvpWould) {
  TempDir recipes;
  recipes.write("00-test.just", kOneRecipe);
  TempDir bin;
  const auto ujust = bin.write("ujust", GetParam().content);
  std::filesystem::permissions(ujust, GetParam().perms);
  Session s({.recipes = recipes.path(), .pathFirst = bin.path()});
  ASSERT_TRUE(s.waitForScreen()) << s.output();

  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), GetParam().status);
  std::string after = GetParam().after;
  if (const auto at = after.find("PATH"); at != std::string::npos)
    after.replace(at, 4, ujust.string());
  EXPECT_EQ(s.outputAfterAltScreen(), kBanner + after);
}

INSTANTIATE_TEST_SUITE_P(
    Launch, FoundUjust,
    ::testing::Values(
        // No "#!" line: the shell reads it, with the recipe as its argument.
        FoundUjustCase{"script_without_interpreter_line", "echo \"by the shell: $1\"\nexit 3\n",
                       std::filesystem::perms::owner_all, 3, "by the shell: hello-world\r\n"},
        FoundUjustCase{"not_executable", "#!/bin/sh\necho ran\n",
                       std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                       126, "Error running recipe: fork/exec PATH: permission denied\r\n"},
        FoundUjustCase{"interpreter_missing", "#!/nonexistent/sh\necho ran\n",
                       std::filesystem::perms::owner_all, 126,
                       "Error running recipe: fork/exec PATH: no such file or directory\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Launch, CtrlCGoesToTheRecipeWhichMayFinishItsWork) {
  TempDir recipes;
  recipes.write("00-test.just", kOneRecipe);
  FakeUjust ujust("", 0,
                  "trap 'echo cleaning up; sleep 0.3; echo done; exit 7' INT\n"
                  "echo waiting\n"
                  "while :; do sleep 0.05; done");
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitForScreen()) << s.output();
  s.send(keys::enter);
  ASSERT_TRUE(s.waitForText("waiting")) << s.screen();

  // The terminal is in its ordinary mode again, so Ctrl+C is the interrupt
  // signal for the whole foreground group; the program only waits.
  s.send(keys::ctrlC);
  EXPECT_EQ(s.waitExit(), 7);
  EXPECT_EQ(s.outputAfterAltScreen(), kBanner + "waiting\r\n^Ccleaning up\r\ndone\r\n");
}

TEST(Launch, CtrlCEndsARecipeThatDoesNotCatchIt) {
  TempDir recipes;
  recipes.write("00-test.just", kOneRecipe);
  // A shell that gets Ctrl+C before it has started its command may go on
  // with it, so the one process prints and then waits.
  FakeUjust ujust("", 0, "exec perl -e '$| = 1; print \"waiting\\n\"; sleep 60'");
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitForScreen()) << s.output();
  s.send(keys::enter);
  ASSERT_TRUE(s.waitForText("waiting")) << s.screen();

  s.send(keys::ctrlC);
  EXPECT_EQ(s.waitExit(), 128 + SIGINT);
}

}  // namespace
}  // namespace e2e
