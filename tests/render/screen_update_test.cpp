// The browser's Update driven as the program loop drives it, through the
// screen: each message is followed by a frame, so mouse messages are resolved
// against the zones of the last frame, and the list's window follows the
// frame's rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "browser/model.hpp"
#include "render/screen.hpp"
#include "tests/browser/fixtures.hpp"

namespace {

using browser::initialModelFrom;
using browser::model;
namespace testing = browser::testing;

using term::Cmd;
using term::Msg;

using testing::key;
using testing::size;
using testing::typed;
// Coordinates count from 0, so y 8 is the ninth row of the screen.
Msg mouse(term::MouseButton b, term::MouseAction a, int x, int y) {
  term::MouseMsg m;
  m.x = x, m.y = y, m.button = b, m.action = a;
  return m;
}
// Clicks are sent as a release alone, since that is what the browser acts on; the table has a case
// showing that a press changes nothing.
Msg release(int x, int y) {
  return mouse(term::MouseButton::Left, term::MouseAction::Release, x, y);
}
Msg press(int x, int y) {
  return mouse(term::MouseButton::Left, term::MouseAction::Press, x, y);
}
// A turn of the wheel is a press of a wheel button, with no release after it.
Msg wheelDown(int x, int y) {
  return mouse(term::MouseButton::WheelDown, term::MouseAction::Press, x, y);
}
Msg wheelUp(int x, int y) {
  return mouse(term::MouseButton::WheelUp, term::MouseAction::Press, x, y);
}

// Parentheses matter here: they ask for n copies, while braces could be read as a list of
// elements.
std::vector<Msg> repeat(const Msg& msg, int n) {
  return std::vector<Msg>(n, msg);
}
// Joins single messages and repeated runs into one sequence, which a braced list cannot do by
// itself.
std::vector<Msg> concat(std::initializer_list<std::vector<Msg>> parts) {
  std::vector<Msg> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// What a case checks; a field left unset is not compared. Designated initializers must follow the
// order of declaration, so a case names cmd before chosen, and a new field has to be placed with
// that in mind.
struct Expect {
  std::optional<std::int64_t> tab = {}, selected = {};
  std::optional<int> offset = {};
  std::optional<bool> showCode = {}, showSearch = {}, focused = {}, tooSmall = {}, dualView = {};
  std::optional<Cmd::Kind> cmd = {};
  // An empty string here is a real expectation, that nothing was chosen, and differs from leaving
  // the field unset.
  std::optional<std::string> chosen = {};
};

// Two type parameters let the expected and the actual type differ, and the field's name in the
// message tells which one of a case failed.
template <class T, class U>
void expectField(const char* field, const std::optional<T>& expected, const U& actual) {
  if (expected.has_value()) {
    EXPECT_EQ(actual, *expected) << field;
  }
}

struct Case {
  const char* what;
  std::vector<Msg> msgs;
  Expect expect;
};

// Apps (30 rows), Misc (3), System (2). At 80x24 the list shows 8 rows from row 8;
// a row's zone runs from column 1 to the end of its name.
model start() {
  // The numbered names count from 000, so the row with index 3 is app003. The short second and
  // third lists let a few key presses reach their ends.
  return initialModelFrom(testing::makeCatalogue({{"Apps", testing::numberedNames("app", 30)},
                                                  {"Misc", {"m1", "m2", "m3"}},
                                                  {"System", {"s1", "s2"}}}));
}

// A frame drawn as the loop draws it, into a canvas the size of the
// terminal; drawing each state must not fail either, whatever it is.
void drawFrame(const render::Screen& s) {
  // The template argument is spelled out because std::max needs both values in one type and the
  // literal 0 is an int. The clamp keeps a negative size from reaching the canvas.
  term::Canvas canvas(static_cast<int>(std::max<std::int64_t>(s.model.actualWidth, 0)),
                      static_cast<int>(std::max<std::int64_t>(s.model.height, 0)));
  s.View(canvas);
}

// Sends each message and draws the frame after it; returns the last command.
Cmd play(render::Screen& s, const std::vector<Msg>& msgs) {
  Cmd last;
  // A frame comes before the first message too, so that even this one meets a drawn screen.
  drawFrame(s);
  for (const Msg& msg : msgs) {
    auto [next, cmd] = s.Update(msg);
    // The caller's screen is replaced, so a second call to play goes on from where the first one
    // ended.
    s = std::move(next);
    // Overwritten by each message: a case that expects a command sees the last message's one, and
    // an earlier Quit would go unnoticed.
    last = std::move(cmd);
    drawFrame(s);
  }
  return last;
}

// Groups the tests under one suite name and adds no state. The leading :: is needed because
// testing alone means browser::testing in this namespace.
class UpdateTable : public ::testing::Test {
 protected:
};

TEST_F(UpdateTable, KeysMouseAndSizes) {
  // The smallest width that is not too small. The code panel fills the screen here, so the arrows
  // and "s" have no effect while it is open.
  const Msg s80 = size(80, 24);
  // The smallest width at which list and code panel stand side by side; at 159 the code panel
  // still fills the screen.
  const Msg s160 = size(160, 24);
  // Nine downs highlight row 9, and with 8 rows in view the window must start at 2 to show it. A
  // click on y 11 is the fourth list row, index 3. Row 0 is highlighted from the start, so a
  // single click there already counts as the second one and chooses it. For app002 on y 10 the
  // zone spans two cells and the six letters, columns 1 to 8, which is why column 9 misses.
  const std::vector<Case> cases = {
      {"down twice",
       {s80, key("down"), key("down")},
       {.selected = 2, .offset = 0, .cmd = Cmd::Kind::None}},
      {"up on the first row", {s80, key("up")}, {.selected = 0}},
      {"down past the viewport scrolls one row per step",
       concat({{s80}, repeat(key("down"), 9)}),
       {.selected = 9, .offset = 2}},
      {"down on the last row of a short list",
       concat({{s80, key("right")}, repeat(key("down"), 5)}),
       {.tab = 1, .selected = 2}},
      {"left on the first tab keeps the highlight",
       {s80, key("down"), key("left")},
       {.tab = 0, .selected = 1}},
      {"right on the last tab keeps the highlight",
       {s80, key("right"), key("right"), key("down"), key("right")},
       {.tab = 2, .selected = 1}},
      {"a tab change resets the highlight",
       {s80, key("down"), key("right")},
       {.tab = 1, .selected = 0}},
      // Focused, the field starts blinking; blurred, its pending blink is cancelled.
      {"s opens the search focused, the list at its top to show the highlight",
       concat({{s80}, repeat(key("down"), 9), {key("s")}}),
       {.selected = 0, .offset = 0, .showSearch = true, .focused = true, .cmd = Cmd::Kind::Tick}},
      {"q quits while the field has focus",
       {s80, key("s"), key("q")},
       {.focused = true, .cmd = Cmd::Kind::Quit}},
      {"ctrl+c quits", {s80, key("ctrl+c")}, {.cmd = Cmd::Kind::Quit, .chosen = ""}},
      {"first esc blurs the field",
       {s80, key("s"), key("esc")},
       {.showSearch = true, .focused = false, .cmd = Cmd::Kind::CancelTick}},
      {"second esc quits",
       {s80, key("s"), key("esc"), key("esc")},
       {.cmd = Cmd::Kind::Quit, .chosen = ""}},
      {"s with the field blurred closes the search",
       {s80, key("s"), key("esc"), key("s")},
       {.showSearch = false, .focused = false}},
      {"upper-case Q, alt+q and qq do not quit",
       {s80, key("Q"), key("alt+q"), typed("qq")},
       {.cmd = Cmd::Kind::None}},
      {"c opens the code panel", {s80, key("c")}, {.showCode = true}},
      {"arrows move nothing while the code panel fills the screen",
       {s80, key("c"), key("down"), key("right")},
       {.tab = 0, .selected = 0}},
      {"s while the code panel fills the screen", {s80, key("c"), key("s")}, {.showSearch = false}},
      {"s beside the code panel",
       {s160, key("c"), key("s")},
       {.showSearch = true, .dualView = true}},
      {"c typed into the focused field",
       {s80, key("s"), key("c")},
       {.showCode = false, .showSearch = true}},
      {"enter chooses the highlighted recipe",
       {s80, key("down"), key("enter")},
       {.cmd = Cmd::Kind::Quit, .chosen = "app001"}},
      {"enter on an empty search result does nothing",
       {s80, key("s"), typed("zzz"), key("enter")},
       {.selected = 0, .cmd = Cmd::Kind::None, .chosen = ""}},
      {"click on a row highlights it",
       {s80, release(2, 11)},
       {.selected = 3, .cmd = Cmd::Kind::None}},
      {"second click on the highlighted row chooses it",
       {s80, release(2, 11), release(5, 11)},
       {.cmd = Cmd::Kind::Quit, .chosen = "app003"}},
      {"one click on the first row chooses it at once",
       {s80, release(2, 8)},
       {.cmd = Cmd::Kind::Quit, .chosen = "app000"}},
      {"a press alone does nothing", {s80, press(2, 11)}, {.selected = 0}},
      {"click right of the name selects nothing", {s80, release(40, 11)}, {.selected = 0}},
      {"click on the last cell of the name", {s80, release(8, 10)}, {.selected = 2}},
      {"click one cell past the name", {s80, release(9, 10)}, {.selected = 0}},
      {"stale zones still act while too small",
       {s80, size(79, 24), release(2, 11)},
       {.selected = 3, .tooSmall = true}},
      {"wheel over the list moves the highlight",
       {s80, wheelDown(10, 10), wheelDown(10, 10), wheelUp(10, 10)},
       {.selected = 1, .offset = 0}},
      {"wheel over the header does nothing", {s80, wheelDown(10, 2)}, {.selected = 0}},
      {"wheel over the footer does nothing", {s80, wheelDown(10, 20)}, {.selected = 0}},
      {"wheel over the code panel leaves the list",
       {s160, key("c"), wheelDown(100, 10)},
       {.selected = 0, .showCode = true}},
      {"resize does not move the offset",
       concat({{s80}, repeat(key("down"), 9), {size(80, 30)}}),
       {.selected = 9, .offset = 2}},
      {"click on the right tab", {s80, key("down"), release(60, 3)}, {.tab = 1, .selected = 0}},
      {"click on the left tab", {s80, key("right"), release(10, 3)}, {.tab = 0}},
      {"click on the back button", {s80, key("c"), release(2, 1)}, {.showCode = false}},
      {"click into the field focuses it",
       {s80, key("s"), key("esc"), release(5, 3)},
       {.focused = true}},
      {"click outside the field blurs it",
       {s80, key("s"), release(5, 20)},
       {.showSearch = true, .focused = false}},
      {"79 columns is too small", {size(79, 40)}, {.tooSmall = true}},
      {"19 rows is too small", {size(80, 19)}, {.tooSmall = true}},
      {"80x20 fits", {size(80, 20)}, {.tooSmall = false, .dualView = false}},
      {"160 columns stand side by side", {s160}, {.dualView = true}},
      {"159 columns do not", {size(159, 24)}, {.dualView = false}},
  };

  for (const Case& c : cases) {
    // Adds the case's name to any failure below, including one raised inside play or expectField.
    SCOPED_TRACE(c.what);
    // A new screen for each case, so neither the model nor the zones of one reach the next.
    render::Screen s = render::Screen::of(start());
    const Cmd last = play(s, c.msgs);
    const model& m = s.model;
    const Expect& e = c.expect;
    expectField("currentTab", e.tab, m.currentTab);
    expectField("selectedRecipe", e.selected, m.selectedRecipe);
    // The offset is the index of the first list row in view.
    expectField("offset", e.offset, m.listTop);
    expectField("showCode", e.showCode, m.showCode);
    expectField("showSearch", e.showSearch, m.showSearch);
    expectField("focused", e.focused, m.textInput.focused);
    expectField("tooSmall", e.tooSmall, m.tooSmall);
    expectField("dualView", e.dualView, m.dualView);
    expectField("command", e.cmd, last.kind());
    expectField("chosenRecipe", e.chosen, m.chosenRecipe);
  }
}

// Runs three sizes through one screen, so the later ones test a resize and not a first start.
// Until a size arrives the model is not ready.
TEST_F(UpdateTable, EverySizeGivesTheModelItsFramesWindows) {
  render::Screen s = render::Screen::of(start());
  EXPECT_FALSE(s.model.ready);
  play(s, {size(80, 24)});
  EXPECT_TRUE(s.model.ready);
  // 24 rows less 8 for the header and 8 for the footer; at 40 rows the same sum leaves 24.
  EXPECT_EQ(s.model.listRows, 8);
  // The code panel's text: inside its sides and below its title, above its bottom edge.
  EXPECT_EQ(s.model.codeViewport.width, 78);
  // The title takes 3 rows and the bottom edge 1, so 24 rows leave 20 and 40 rows leave 36.
  EXPECT_EQ(s.model.codeViewport.height, 20);
  play(s, {size(200, 40)});
  EXPECT_EQ(s.model.listRows, 24);
  EXPECT_EQ(s.model.codeViewport.width, 78);
  EXPECT_EQ(s.model.codeViewport.height, 36);
  play(s, {size(79, 40)});
  EXPECT_EQ(s.model.listRows, 0) << "too small: no list";
}

TEST_F(UpdateTable, EmptyCatalogueNeverFails) {
  render::Screen s = render::Screen::of(initialModelFrom(catalogue::Catalogue{}));
  // Each message goes through play by itself, because play returns the last command alone and a
  // Quit in the middle of a longer list would be lost. The list includes enter, a click on the
  // first row's place and a search, which would each choose a recipe if there were one.
  for (const Msg& msg : {size(80, 24), key("down"), key("right"), key("left"), key("c"), key("c"),
                         key("enter"), release(2, 8), key("s"), typed("x"), key("enter")})
    EXPECT_NE(play(s, {msg}).kind(), Cmd::Kind::Quit);
  EXPECT_TRUE(s.model.chosenRecipe.empty());
}

}  // namespace
