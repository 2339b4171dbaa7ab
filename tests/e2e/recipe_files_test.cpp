// What the browser makes of recipe files written in the wild, seen on the
// screen and through the fake ujust.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.hpp"
#include "tests/e2e/screen_queries.hpp"

namespace e2e {
namespace {

// The footer's first line names the highlighted recipe, its description
// follows after one blank line.
int selectedRow(const Session& s) {
  return s.rows() - 7;
}
int descriptionRow(const Session& s) {
  return s.rows() - 5;
}

bool waitForHighlight(Session& s, const std::string& name) {
  return s.waitFor([&] {
    return highlightedName(s) == name &&
           s.row(selectedRow(s)).find("Selected: " + name) != std::string::npos;
  });
}

TEST(RecipeFiles, HeadersWithParametersAreListedOnlyWhenRunnableAsTheyAre) {
  TempDir recipes;
  recipes.write("00-test.just",
                "# Toggle updates\n"
                "toggle-updates ACTION=\"prompt\":\n"
                "    echo \"$ACTION\"\n"
                "\n"
                "# Install an app\n"
                "install-app NAME:\n"
                "    echo \"$NAME\"\n"
                "\n"
                "plain:\n"
                "    echo plain\n");
  FakeUjust ujust;
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(waitForHighlight(s, "toggle-updates")) << s.screen();
  EXPECT_NE(s.row(descriptionRow(s)).find("Toggle updates"), std::string::npos) << s.screen();
  EXPECT_FALSE(s.screenContains("install-app")) << s.screen();

  s.send(keys::down);
  ASSERT_TRUE(waitForHighlight(s, "plain")) << s.screen();
  EXPECT_EQ(s.row(descriptionRow(s)), "│" + std::string(78, ' ') + "│") << s.screen();
  EXPECT_FALSE(s.screenContains("Install an app")) << s.screen();

  s.send(keys::up);
  ASSERT_TRUE(waitForHighlight(s, "toggle-updates")) << s.screen();
  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(ujust.args(), std::vector<std::string>{"toggle-updates"});
}

TEST(RecipeFiles, CommentsAndGroupNamesReachTheTerminalAsPlainText) {
  TempDir recipes;
  recipes.write("00-test.just",
                "[group('evil\x1b]0;EVIL-TITLE\x07tab\x1b"
                "c')]\n"
                "# Copy\x1b]52;c;SU5KRUNURUQ=\x07here\x9b"
                "2J\x1b[7;66Hnow\xc2\x9d"
                "x\x1b[99A\n"
                "first:\n"
                "    echo first\n");
  Session s({.recipes = recipes.path()});
  ASSERT_TRUE(waitForHighlight(s, "first")) << s.screen();
  EXPECT_NE(s.row(descriptionRow(s)).find("Copy\uFFFDhere\uFFFD\uFFFDnow\uFFFD\uFFFD"),
            std::string::npos)
      << s.screen();
  EXPECT_TRUE(s.screenContains("Evil\uFFFDTab\uFFFD")) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);

  const std::string& written = s.output();
  EXPECT_NE(written.find("Copy\xEF\xBF\xBDhere"), std::string::npos);
  for (const std::string_view injected : {"\x1b]52", "\x1b]0;",
                                          "\x1b"
                                          "c",
                                          "\x1b[7;66H", "\x1b[99A", "SU5KRUNURUQ", "EVIL-TITLE"}) {
    EXPECT_EQ(written.find(injected), std::string::npos) << ::testing::PrintToString(injected);
  }
  EXPECT_FALSE(holdsC1Control(written));
}

// Recipes of a file outside the recipe directory, reached through an optional
// import, are listed and run; a recipe marked private on the line above its
// header is not listed, nor is an optional import of a file that is missing.
TEST(RecipeFiles, ImportedRecipesAreListedAndPrivateOnesAreNot) {
  TempDir elsewhere;
  const std::filesystem::path outside =
      elsewhere.write("bluebuild/justfiles/my-recipes.just",
                      "# Say hello from outside\nhello-outside:\n    echo hi\n");
  TempDir recipes;
  recipes.write("60-custom.just", "import? \"" + outside.string() +
                                      "\"\nimport? \"/nonexistent/missing.just\"\n\n"
                                      "[private]\nsecret-helper:\n    true\n\n"
                                      "# Shown here\nvisible:\n    true\n");
  FakeUjust ujust;
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(waitForHighlight(s, "visible")) << s.screen();
  EXPECT_TRUE(s.screenContains("hello-outside")) << s.screen();
  EXPECT_FALSE(s.screenContains("secret-helper")) << s.screen();

  s.send(keys::down);
  ASSERT_TRUE(waitForHighlight(s, "hello-outside")) << s.screen();
  EXPECT_NE(s.row(descriptionRow(s)).find("Say hello from outside"), std::string::npos)
      << s.screen();
  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(ujust.args(), std::vector<std::string>{"hello-outside"});
}

// The shipped binary carries its own Unicode tables (the character
// properties), not the library's data files: widths, white space and case
// must come out right from them.
TEST(RecipeFiles, UnicodeTextIsMeasuredTrimmedAndCasedByTheProgramItself) {
  TempDir recipes;
  recipes.write("00-test.just",
                "[group('\u00fcn\u00efc\u00f6d\u00e9 groUP')]\n"
                // Two wide characters, a combining mark, an ambiguous-width
                // dash, and an ideographic space that the trim takes away.
                "# \u6f22\u5b57 wide e\u0301 \u2014 at the end\u3000\n"
                "wide-one:\n"
                "    echo hi\n");
  Session s({.recipes = recipes.path()});
  ASSERT_TRUE(waitForHighlight(s, "wide-one")) << s.screen();
  EXPECT_TRUE(s.screenContains("\u00dcn\u00efc\u00f6d\u00e9 Group")) << s.screen();
  // 4 + 6 + 1 + 3 + 10 = 24 cells of text in the 76 of the panel: the border
  // stays in the last column.
  const std::string text = "\u6f22\u5b57 wide e\u0301 \u2014 at the end";
  EXPECT_EQ(s.row(descriptionRow(s)), "\u2502 " + text + std::string(76 - 24, ' ') + " \u2502")
      << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

// Emoji sequences in the static binary (its break rules and emoji properties
// come from its own small data package): each is one cluster of two cells.
// libvterm adds up code points, so it sees a narrow sun and a family of six
// columns; the row still ends at the border because the program puts the
// cursor back after each, and writes over what the wider one spilled into.
TEST(RecipeFiles, EmojiSequencesTakeTwoCellsAndTheRowStaysInPlace) {
  TempDir recipes;
  recipes.write("00-test.just",
                "# \u2600\uFE0F sun \U0001F468\u200D\U0001F469\u200D\U0001F467 family "
                "\U0001F1E9\U0001F1EA flag\n"
                "emoji-one:\n"
                "    echo hi\n");
  Session s({.recipes = recipes.path()});
  ASSERT_TRUE(waitForHighlight(s, "emoji-one")) << s.screen();
  // 2 + 5 + 2 + 8 + 2 + 5 = 24 cells of text in the 76 of the panel. libvterm
  // shows the sun in one cell and the blank the program wrote after it, and
  // the family's first emoji (with the joiner it took) in two.
  const std::string shown = "\u2600\uFE0F  sun \U0001F468\u200D family \U0001F1E9\U0001F1EA flag";
  EXPECT_EQ(s.row(descriptionRow(s)), "\u2502 " + shown + std::string(76 - 24, ' ') + " \u2502")
      << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

}  // namespace
}  // namespace e2e
