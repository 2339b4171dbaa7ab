// The list's window as the screen keeps it after every message: moved just
// far enough to show the highlighted row, by the rows the frame gives it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "browser/model.hpp"
#include "render/layout.hpp"
#include "render/screen.hpp"
#include "tests/browser/fixtures.hpp"

namespace {

using browser::initialModelFrom;
using browser::model;
using browser::testing::makeCatalogue;
using browser::testing::numberedNames;

// At 80x24 with one-line descriptions the list has 8 rows.
model sizedList(int listLength) {
  model m = initialModelFrom(makeCatalogue({{"General", numberedNames("r", listLength)}}));
  return m.Update(term::WindowSizeMsg{80, 24}).first;
}

// Each message through the screen, as the program loop sends it.
model sent(const model& m, const term::Msg& msg) {
  return render::Screen::of(m).Update(msg).first.model;
}

struct FollowCase {
  const char* what;
  int listLength;
  std::int64_t top;
  std::int64_t selected;
  std::int64_t expectedTop;
};

TEST(FitToFrame, MovesTheListJustFarEnoughToShowTheHighlight) {
  const FollowCase cases[] = {
      {"highlight moves below the last row", 30, 0, 8, 1},
      {"highlight moves above the first row", 30, 5, 4, 4},
      {"highlight shown: the list stays", 30, 5, 12, 5},
      {"a jump to row 0 from far down shows it at once", 30, 20, 0, 0},
      {"a jump far below shows it on the last row", 30, 0, 25, 18},
      {"a list shrunk under its top shows its last page", 5, 20, 0, 0},
      {"a longer list shrunk under its top", 30, 50, 29, 22},
      {"no highlighted entry: the list stays", 30, 7, 40, 7},
  };
  for (const auto& c : cases) {
    model m = sizedList(c.listLength);
    m.listTop = c.top;
    m.selectedRecipe = c.selected;
    render::fitToFrame(m);
    EXPECT_EQ(m.listTop, c.expectedTop) << c.what;
  }
}

// Right, Left and "s" put the highlight on the first row of another list;
// the list used to follow one row per message, leaving the highlight off the
// screen while Enter would run it.
TEST(FitToFrame, AChangeOfListShowsTheHighlightAtOnce) {
  const term::KeyMsg down{"down", "", false, false};
  for (const char* change : {"right", "left", "s"}) {
    model m = initialModelFrom(
        makeCatalogue({{"A", numberedNames("a", 40)}, {"B", numberedNames("b", 40)}}));
    m = sent(m, term::WindowSizeMsg{80, 24});
    if (std::string(change) == "left") m = sent(m, term::KeyMsg{"right", "", false, false});
    for (int i = 0; i < 30; ++i) m = sent(m, down);
    ASSERT_EQ(m.listTop, 23) << change;
    m = sent(m, term::KeyMsg{change, change[1] ? "" : change, false, false});
    EXPECT_EQ(m.selectedRecipe, 0) << change;
    EXPECT_EQ(m.listTop, 0) << change;
  }
}

TEST(FitToFrame, PagingKeysKeepTheHighlightInView) {
  struct Case {
    std::vector<std::string> keys;
    std::int64_t selected;
    std::int64_t top;
  };
  const Case cases[] = {
      {{"pgdown"}, 8, 1}, {{"pgdown", "pgdown", "pgup"}, 8, 8},
      {{"end"}, 29, 22},  {{"end", "home"}, 0, 0},
      {{"pgup"}, 0, 0},   {{"end", "pgdown"}, 29, 22},
  };
  for (const Case& c : cases) {
    model m = sizedList(30);
    for (const std::string& k : c.keys) m = sent(m, term::KeyMsg{k, "", false, false});
    EXPECT_EQ(m.selectedRecipe, c.selected) << c.keys.size() << " keys from " << c.keys.front();
    EXPECT_EQ(m.listTop, c.top) << c.keys.size() << " keys from " << c.keys.front();
  }
}

// A model handed to a new screen (the browser again after a recipe ran)
// is drawn with its highlight shown; the first key moves the list from
// there, not from where it stood before.
TEST(FitToFrame, ANewScreenStartsFromTheFrameItShows) {
  model m = sizedList(30);
  m.listTop = 0;
  m.selectedRecipe = 20;  // shown on the last of the rows 13 to 20
  const render::Screen s = render::Screen::of(m);
  EXPECT_EQ(s.model.listTop, 13);
  EXPECT_EQ(s.model.listRows, 8);
  const model up = s.Update(term::KeyMsg{"up", "", false, false}).first.model;
  EXPECT_EQ(up.selectedRecipe, 19);
  EXPECT_EQ(up.listTop, 13) << "row 19 was shown: the list stays";
}

}  // namespace
