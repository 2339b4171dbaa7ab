// The keys added beside the category view's own: "/" and the finder's keys,
// "?" and its overlay, and the paging keys, driven through Update.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/model.hpp"
#include "tests/browser/fixtures.hpp"

namespace browser {
namespace {

using term::Cmd;

term::Msg key(const std::string& text) {
  return term::KeyMsg{text, text.size() == 1 ? text : "", false, false};
}

struct Step {
  model m;
  Cmd cmd;
};

Step send(const model& m, const std::string& k) {
  auto [next, cmd] = m.Update(key(k));
  return {std::move(next), std::move(cmd)};
}

model sized(int recipes, int height = 24) {
  model m = initialModelFrom(testing::makeCatalogue(
      {{"General", testing::numberedNames("recipe-", recipes)}, {"Other", {"quux"}}}));
  m = m.Update(term::WindowSizeMsg{80, height}).first;
  testing::frameOf80x24(m);
  return m;
}

std::string highlighted(const model& m) {
  const recipe* r = highlightedRecipe(m);
  return r ? std::string(r->name) : std::string();
}

TEST(FinderKeys, OpenTypeMoveCloseAndQuit) {
  model m = send(sized(3), "/").m;
  ASSERT_TRUE(m.showFinder);
  EXPECT_TRUE(m.finderInput.focused);
  EXPECT_EQ(currentRecipes(m).size(), 4u);  // every recipe, all categories
  // Letters are typed, "q", "s", "c" and "?" too; nothing quits or toggles.
  for (const char* k : {"q", "u", "s", "c", "?"}) {
    const Step s = send(m, k);
    EXPECT_NE(s.cmd.kind(), Cmd::Kind::Quit) << k;
    m = s.m;
  }
  EXPECT_EQ(m.finderInput.text(), "qusc?");
  EXPECT_FALSE(m.showCode);
  EXPECT_FALSE(m.showKeys);
  m = send(send(send(send(m, "ctrl+u").m, "r").m, "e").m, "c").m;
  EXPECT_EQ(highlighted(m), "recipe-000");
  m = send(m, "down").m;
  EXPECT_EQ(highlighted(m), "recipe-001");
  // Esc closes the finder, back to the first category.
  m = send(m, "esc").m;
  EXPECT_FALSE(m.showFinder);
  EXPECT_EQ(highlighted(m), "recipe-000");
  // Opened again, it starts empty.
  m = send(m, "/").m;
  EXPECT_EQ(m.finderInput.text(), "");
  EXPECT_EQ(send(m, "ctrl+c").cmd.kind(), Cmd::Kind::Quit);
  const Step chosen = send(send(send(m, "q").m, "u").m, "enter");
  EXPECT_EQ(chosen.cmd.kind(), Cmd::Kind::Quit);
  EXPECT_EQ(chosen.m.chosenRecipe, "quux");
  // Nothing found: Enter runs nothing and the finder stays.
  const Step none = send(send(m, "z").m, "enter");
  EXPECT_NE(none.cmd.kind(), Cmd::Kind::Quit);
  EXPECT_TRUE(none.m.showFinder);
}

TEST(FinderKeys, BackspaceTakesTheEarlierResultsAgain) {
  model m = send(send(sized(30), "/").m, "r").m;
  const auto afterR = m.finderResults;
  m = send(send(m, "e").m, "c").m;
  EXPECT_EQ(currentRecipes(m).size(), 30u);
  m = send(send(m, "backspace").m, "backspace").m;
  EXPECT_EQ(m.finderResults, afterR);
  m = send(m, "backspace").m;
  EXPECT_EQ(currentRecipes(m).size(), 31u);
  EXPECT_EQ(highlighted(m), "quux");  // everything by name
}

TEST(FinderKeys, SlashOpensNothingWhereItCannot) {
  // Typed into a focused search field.
  model m = send(send(sized(3), "s").m, "/").m;
  EXPECT_FALSE(m.showFinder);
  EXPECT_EQ(m.textInput.text(), "/");
  // Not with the code panel filling the screen.
  m = send(send(sized(3), "c").m, "/").m;
  EXPECT_FALSE(m.showFinder);
  // From the search shown but unfocused: the finder takes its row.
  m = send(send(send(sized(3), "s").m, "esc").m, "/").m;
  EXPECT_TRUE(m.showFinder);
  EXPECT_FALSE(m.showSearch);
}

TEST(KeysOverlay, AnyKeyClosesItAndDoesNothingElse) {
  model m = send(sized(3), "?").m;
  ASSERT_TRUE(m.showKeys);
  for (const char* k : {"q", "esc", "down", "/", "?"}) {
    const Step s = send(m, k);
    EXPECT_FALSE(s.m.showKeys) << k;
    EXPECT_NE(s.cmd.kind(), Cmd::Kind::Quit) << k;
    EXPECT_EQ(s.m.selectedRecipe, 0) << k;
    EXPECT_FALSE(s.m.showFinder) << k;
  }
  // Typed into a focused search field instead.
  EXPECT_FALSE(send(send(sized(3), "s").m, "?").m.showKeys);
}

TEST(PagingKeys, MoveTheHighlightAPage) {
  // A frame with a list of 8 rows.
  struct Case {
    std::vector<std::string> keys;
    std::int64_t selected;
  };
  const Case cases[] = {
      {{"pgdown"}, 8}, {{"pgdown", "pgdown", "pgup"}, 8}, {{"end"}, 29}, {{"end", "home"}, 0},
      {{"pgup"}, 0},   {{"end", "pgdown"}, 29},
  };
  for (const Case& c : cases) {
    model m = sized(30);
    for (const std::string& k : c.keys) m = send(m, k).m;
    EXPECT_EQ(m.selectedRecipe, c.selected) << c.keys.size() << " keys from " << c.keys.front();
  }
  // Where no list shows, a page is one row.
  model small = sized(30);
  small.listRows = 0;
  EXPECT_EQ(send(small, "pgdown").m.selectedRecipe, 1);
  // In the finder too; Home and End move the search field's cursor instead.
  EXPECT_EQ(send(send(sized(30), "/").m, "end").m.selectedRecipe, 30);
  const model search = send(send(send(sized(30), "s").m, "x").m, "home").m;
  EXPECT_EQ(search.selectedRecipe, 0);
  EXPECT_EQ(search.textInput.pos, 0u);
  EXPECT_EQ(send(search, "pgdown").m.selectedRecipe, 0);  // "x" matches quux alone
}

TEST(PagingKeys, ScrollTheCodePanelWhenItIsOpen) {
  model m = send(sized(30), "c").m;
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
  m.codeViewport.setContent(text);
  // 20 rows of text in a 24-row terminal: a page.
  const int page = m.codeViewport.height;
  ASSERT_EQ(page, 20);
  m = send(m, "pgdown").m;
  EXPECT_EQ(m.codeViewport.yOffset, page);
  EXPECT_EQ(m.selectedRecipe, 0);
  m = send(m, "end").m;
  EXPECT_EQ(m.codeViewport.yOffset, m.codeViewport.maxYOffset());
  m = send(m, "pgup").m;
  EXPECT_EQ(m.codeViewport.yOffset, m.codeViewport.maxYOffset() - page);
  m = send(m, "home").m;
  EXPECT_EQ(m.codeViewport.yOffset, 0);
}

}  // namespace
}  // namespace browser
