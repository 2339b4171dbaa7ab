// Update as a step from one state to the next, apart from any frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "browser/model.hpp"
#include "tests/browser/fixtures.hpp"

namespace browser {
namespace {

using term::Msg;

using testing::key;
using testing::size;
using testing::typed;

model start() {
  return initialModelFrom(testing::makeCatalogue({{"Apps", testing::numberedNames("app", 30)},
                                                  {"Misc", {"m1", "m2", "m3"}},
                                                  {"System", {"s1", "s2"}}}));
}

TEST(Update, UpdateLeavesTheModelItWasCalledOnAlone) {
  model m = start();
  auto [sized, cmd] = m.Update(size(80, 24));
  const model before = sized;
  auto [after, cmd2] = before.Update(key("down"));
  EXPECT_EQ(before.selectedRecipe, 0);
  EXPECT_EQ(after.selectedRecipe, 1);
  EXPECT_EQ(after.allRecipes.get(), before.allRecipes.get());
}

TEST(Update, TypingInTheFieldRebuildsTheResults) {
  model m = start();
  for (const Msg& msg : {size(80, 24), key("s"), typed("s"), typed("2")}) m = m.Update(msg).first;
  EXPECT_EQ(m.searchQuery, "s2");
  ASSERT_EQ(currentRecipes(m).size(), 1u);
  EXPECT_EQ(currentRecipes(m)[0].name, "s2");
  // Closing and reopening keeps the query and its results.
  for (const Msg& msg : {key("esc"), key("s"), key("s")}) m = m.Update(msg).first;
  EXPECT_TRUE(m.showSearch);
  EXPECT_EQ(m.searchQuery, "s2");
  EXPECT_EQ(currentRecipes(m).size(), 1u);
}

// A mouse message acts on what the drawing side found under it, never on
// its cells: the same cell means whatever the target says.
TEST(Update, MouseMessagesActOnTheirTarget) {
  using Control = MouseTarget::Control;
  term::MouseMsg click;
  click.button = term::MouseButton::Left;
  click.action = term::MouseAction::Release;
  term::MouseMsg wheel;
  wheel.button = term::MouseButton::WheelDown;
  struct Case {
    const char* what;
    term::MouseMsg mouse;
    MouseTarget target;
    std::int64_t tab, selected;
    bool quits;
  };
  const Case cases[] = {
      {"nothing under it", click, {}, 0, 2, false},
      {"the right tab", click, {.control = Control::RightTab}, 1, 0, false},
      {"the left tab on the first", click, {.control = Control::LeftTab}, 0, 2, false},
      {"another entry", click, {.control = Control::Entry, .entry = 5}, 0, 5, false},
      {"the highlighted entry", click, {.control = Control::Entry, .entry = 2}, 0, 2, true},
      {"the wheel over the list", wheel, {.list = true}, 0, 3, false},
      {"the wheel elsewhere", wheel, {}, 0, 2, false},
  };
  for (const Case& c : cases) {
    model m = start();
    m = m.Update(size(80, 24)).first;
    m.selectedRecipe = 2;
    auto [next, cmd] = m.Update(c.mouse, c.target);
    EXPECT_EQ(next.currentTab, c.tab) << c.what;
    EXPECT_EQ(next.selectedRecipe, c.selected) << c.what;
    EXPECT_EQ(cmd.kind() == term::Cmd::Kind::Quit, c.quits) << c.what;
    EXPECT_EQ(next.chosenRecipe, c.quits ? "app002" : "") << c.what;
  }
  // A click off the search field blurs it; on it, focuses it.
  model m = start().Update(size(80, 24)).first.Update(key("s")).first;
  ASSERT_TRUE(m.textInput.focused);
  m = m.Update(click).first;
  EXPECT_FALSE(m.textInput.focused);
  m = m.Update(click, {.searchField = true}).first;
  EXPECT_TRUE(m.textInput.focused);
}

}  // namespace
}  // namespace browser
