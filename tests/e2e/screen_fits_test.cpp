// The frame fits the terminal and the highlighted row is on it: a click acts
// on the recipe its row shows, and Enter runs a recipe the screen shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.hpp"
#include "tests/e2e/screen_queries.hpp"

namespace e2e {
namespace {

// Two categories of 40 recipes each, first-00 ... first-39 and second-00 ...
// second-39; first-00's description takes five lines of the footer.
std::string twoLongCategories() {
  std::string description;
  for (int i = 0; i < 35; ++i) description += (i ? " " : "") + std::string("abcdefghi");
  std::string file;
  for (const std::string group : {"first", "second"}) {
    for (int i = 0; i < 40; ++i) {
      const std::string name = group + "-" + (i < 10 ? "0" : "") + std::to_string(i);
      file += "# " + (name == "first-00" ? description : "About " + name) + "\n";
      file += "[group('" + group + "')]\n" + name + ":\n    echo " + name + "\n\n";
    }
  }
  return file;
}

bool waitForHighlight(Session& s, const std::string& name) {
  return s.waitFor(
      [&] { return highlightedName(s) == name && s.screenContains("Selected: " + name); });
}

TEST(ScreenFits, AFiveLineDescriptionKeepsTheTitleOnTopAndClicksOnTheirRows) {
  TempDir recipes;
  recipes.write("00-test.just", twoLongCategories());
  FakeUjust ujust;
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(waitForHighlight(s, "first-00")) << s.screen();
  // The title box's top edge on row 0, its text on row 1, the footer's
  // bottom edge on the last row (once the frame is all written).
  std::string bottom = "└";
  for (int i = 0; i < 78; ++i) bottom += "─";
  bottom += "┘";
  EXPECT_TRUE(s.waitFor([&] {
    return s.row(0).find("┌───") == 1 &&
           s.row(1).find("Available ujust recipes") != std::string::npos && s.row(23) == bottom;
  })) << s.screen();

  // The row that shows first-03 highlights first-03, and a second click runs it.
  const int row = s.findRow("  first-03");
  ASSERT_EQ(row, kFirstListRow + 3) << s.screen();
  s.click(4, row);
  ASSERT_TRUE(waitForHighlight(s, "first-03")) << s.screen();
  EXPECT_FALSE(ujust.ran());
  s.click(4, row);
  EXPECT_EQ(s.waitExit(), 0) << s.screen();
  EXPECT_EQ(ujust.args(), std::vector<std::string>{"first-03"});
}

struct ChangeCase {
  const char* name;
  std::vector<std::string_view> before;  // keys before the 30 Downs
  std::string_view change;
  std::string highlighted;
};

class ListChange : public ::testing::TestWithParam<ChangeCase> {};

// After 30 Downs the list is scrolled; a change of list puts the highlight on
// its first row, which the screen shows at once, and Enter runs that one.
TEST_P(ListChange, ShowsTheHighlightedRowAtOnce) {
  const ChangeCase& c = GetParam();
  TempDir recipes;
  recipes.write("00-test.just", twoLongCategories());
  FakeUjust ujust;
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitForText("first-00")) << s.screen();
  for (std::string_view key : c.before) s.send(key);
  for (int i = 0; i < 30; ++i) s.send(keys::down);
  const std::string scrolledTo = std::string(c.before.empty() ? "first" : "second") + "-30";
  ASSERT_TRUE(waitForHighlight(s, scrolledTo)) << s.screen();
  s.send(c.change);
  ASSERT_TRUE(waitForHighlight(s, c.highlighted)) << s.screen();
  const int row = s.findRow("▶ " + c.highlighted);
  EXPECT_EQ(row, kFirstListRow) << s.screen();
  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0) << s.screen();
  EXPECT_EQ(ujust.args(), std::vector<std::string>{c.highlighted});
}

INSTANTIATE_TEST_SUITE_P(Keys, ListChange,
                         ::testing::Values(ChangeCase{"right", {}, keys::right, "second-00"},
                                           ChangeCase{
                                               "left", {keys::right}, keys::left, "first-00"},
                                           ChangeCase{"s", {}, "s", "first-00"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
