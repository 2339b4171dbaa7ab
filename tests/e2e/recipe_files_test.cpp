// What the browser makes of recipe files written in the wild, seen on the
// screen and through the fake ujust.

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
}  // namespace e2e
