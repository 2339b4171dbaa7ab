/*
 * Renders browser models as text frames and checks them: first whole against golden files, then
 * row by row, then by the zones a frame marks for the mouse. Models start from a sized catalogue,
 * or from the initial model where the size is absent or set by hand, and the tests then set fields
 * directly, so a state is reached without playing the input that would lead to it. Frames are
 * split into lines and compared as strings, borders included, while zones are looked up by id.
 * Rows and columns count from zero, and a panel is 80 columns wide.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "term/text/width.hpp"

namespace {

using render_test::lines;
using render_test::plain;
using render_test::repeat;
using render_test::sizedModel;
using render_test::smallCatalogue;

using Rect = std::vector<int>;  // start column, start row, end column, end row

// The result is empty when the frame of `m` has no zone called `id`. Both ends of the rectangle
// belong to it: "▶ update" takes 8 columns and its zone runs from column 1 to column 8.
std::optional<Rect> zone(const browser::model& m, const std::string& id) {
  return render_test::zoneRect(m, id);
}

// Pads by display width, not by bytes, since "▶" is several bytes but one column. "▶ update" is 8
// columns wide, so 70 spaces follow and the row with its two borders is 80 columns. The text must
// not be wider than 78 columns, or the space count would be negative before the cast.
std::string row(const std::string& text) {
  return "│" + text + std::string(static_cast<std::size_t>(78 - term::displayWidth(text)), ' ') +
         "│";
}

const std::string kEmptyRow = row("");
const std::string kBottom = "└" + repeat("─", 78) + "┘";
const std::string kDivider = "├" + repeat("─", 78) + "┤";

// Picks the second tab and fills the code viewport. The script's last line starts with a tab
// character, so the frames also show its expansion, to four spaces. The content is set even when
// `showCode` is false, so list and code frames of one size differ in that flag alone.
browser::model generalTab(int w, int h, bool showCode) {
  auto m = sizedModel(smallCatalogue(), w, h);
  m.currentTab = 1;
  m.showCode = showCode;
  m.codeViewport.setContent("#!/usr/bin/bash\necho \"Updating\"\n\trpm-ostree upgrade");
  return m;
}

// ---------------------------------------------------------------------------
// Golden frames

TEST(ViewGolden, Frames) {
  struct Case {
    int w, h;
    bool code;
  };
  // The sizes sit on the edges of the layout. 80x20 still has panels, while one row or one column
  // less is too small, as the next test shows. Between 159 and 160 columns the code panel changes
  // from replacing the list to standing beside it.
  const Case cases[] = {
      {80, 20, false},  {80, 20, true},  {80, 24, false},  {80, 24, true},
      {159, 24, false}, {159, 24, true}, {160, 24, false}, {160, 24, true},
  };
  for (const auto& c : cases) {
    // {160, 24, true} gives "view_160x24_code.nocolor.txt".
    const std::string name = "view_" + std::to_string(c.w) + "x" + std::to_string(c.h) +
                             (c.code ? "_code" : "_list") + ".nocolor.txt";
    render_test::expectGolden(name, render_test::View(generalTab(c.w, c.h, c.code)));
  }
  // The uncoloured files cannot show a wrong pen, so this frame, which holds both panels, is also
  // compared with its colour escapes.
  render_test::expectGolden("view_160x24_code.ansi256.txt",
                            render_test::View(render_test::withColours(generalTab(160, 24, true),
                                                                       render_test::kAnsi256Dark)));
}

TEST(ViewGolden, TooSmall) {
  // The first size misses the minimum by one row, the second by one column, the third by both.
  const int sizes[][2] = {{80, 19}, {79, 24}, {30, 10}};
  for (const auto& s : sizes) {
    auto m = sizedModel(smallCatalogue(), s[0], s[1]);
    ASSERT_TRUE(m.tooSmall);
    render_test::expectGolden(
        "view_" + std::to_string(s[0]) + "x" + std::to_string(s[1]) + "_too_small.nocolor.txt",
        render_test::View(m));
  }
}

// ---------------------------------------------------------------------------
// Cells of each layout

TEST(View, BrowserPanelAlone) {
  for (int h : {20, 24}) {
    const auto got = lines(render_test::View(generalTab(80, h, false)));
    ASSERT_EQ(got.size(), static_cast<std::size_t>(h));
    for (const auto& l : got) EXPECT_EQ(term::displayWidth(l), 80) << l;
    EXPECT_EQ(got[1], "┌┤Available ujust recipes├" + repeat("─", 53) + "┐");
    EXPECT_EQ(got[4], kDivider);
    EXPECT_EQ(got[7], kDivider);
    EXPECT_EQ(got[8], row("▶ update"));
    EXPECT_EQ(got[9], row("  changelogs"));
    EXPECT_EQ(got[10], row("  clean-system"));
    EXPECT_EQ(got[11], row("  toggle-updates"));
    // The footer is tied to the bottom of the terminal, with its divider on row h - 8. At 24 rows
    // that is row 16, which leaves rows 12 to 15 blank. At 20 rows it is row 12, straight after
    // the four recipes, and this loop does not run.
    for (int r = 12; r <= h - 9; ++r) EXPECT_EQ(got[static_cast<std::size_t>(r)], kEmptyRow) << r;
    EXPECT_EQ(got[static_cast<std::size_t>(h - 8)], kDivider);
    EXPECT_EQ(got[static_cast<std::size_t>(h - 7)], row(" Selected: update"));
    EXPECT_EQ(got[static_cast<std::size_t>(h - 1)], kBottom);
  }
}

TEST(View, CodePanelAloneBelow160Columns) {
  for (int w : {80, 159}) {
    const auto got = lines(render_test::View(generalTab(w, 24, true)));
    ASSERT_EQ(got.size(), 24u);
    // The panel keeps its 80 columns on a terminal of 159 too: 2 for the corner and "┤", 8 for "←
    // update", 1 for "├", 68 dashes and the last corner.
    EXPECT_EQ(got[1], "┌┤← update├" + repeat("─", 68) + "┐") << w;
    EXPECT_EQ(got[3], row("#!/usr/bin/bash"));
    EXPECT_EQ(got[4], row("echo \"Updating\""));
    EXPECT_EQ(got[5], row("    rpm-ostree upgrade"));
    for (int r = 6; r <= 22; ++r) EXPECT_EQ(got[static_cast<std::size_t>(r)], kEmptyRow);
    EXPECT_EQ(got[23], kBottom);
  }
}

// While a dry run takes long its notice stands alone in the panel, muted, as
// the first line of a window scrolled anywhere.
TEST(View, TheRunningNoticeStandsInPlaceOfTheText) {
  auto m = generalTab(80, 24, true);
  m.colors = render_test::kAnsi256Dark;
  m.codeViewport.height = 20;
  // Applied to the script, this offset would skip its first two lines. The notice must still be on
  // row 3, the first text row.
  m.codeViewport.yOffset = 2;
  m.dryRun.recipe = "update";
  m.dryRun.slow = true;
  const term::Canvas c = render_test::frame(m);
  const auto got = lines(render_test::View(m));
  EXPECT_EQ(plain(got[3]), row("Running ujust -n update..."));
  // Compared without `plain`, so a colour escape on a blank row or on its borders would fail the
  // test.
  for (int r = 4; r <= 22; ++r) EXPECT_EQ(got[static_cast<std::size_t>(r)], kEmptyRow) << r;
  EXPECT_EQ(c.at(1, 3).pen, render::makePalette(m.colors).muted);
  // If the muted pen had no colour, the comparison above could pass on plain text; this rules that
  // out.
  EXPECT_FALSE(c.at(1, 3).pen.fg.isDefault());
}

TEST(View, BothPanelsFrom160Columns) {
  const auto both = lines(render_test::View(generalTab(160, 24, true)));
  auto browserAlone = generalTab(160, 24, false);
  const auto left = lines(render_test::View(browserAlone));
  ASSERT_EQ(both.size(), 24u);
  ASSERT_EQ(left.size(), 24u);
  for (std::size_t r = 0; r < 24; ++r) {
    EXPECT_EQ(term::displayWidth(both[r]), 160) << r;
    // These sizes are bytes, not columns. Box characters take several bytes each, so the byte
    // length of the left panel's own row is what marks where the right panel begins.
    EXPECT_EQ(both[r].substr(0, left[r].size()), left[r]) << r;
  }
  // Beside the list the title has no "← ", so two more dashes fill the row than when the panel
  // stands alone: 70 against 68.
  EXPECT_EQ(both[1].substr(left[1].size()), "┌┤update├" + repeat("─", 70) + "┐");
  EXPECT_EQ(both[23].substr(left[23].size()), kBottom);
}

TEST(View, EmptyCatalogueSaysSoInTheList) {
  auto m = sizedModel(render_test::makeCatalogue({}), 80, 24);
  const auto got = lines(render_test::View(m));
  ASSERT_EQ(got.size(), 24u);
  EXPECT_EQ(got[8], row("  No recipes found in /usr/share/ublue-os/just"));
  EXPECT_EQ(got[9], kEmptyRow);
  // The footer keeps its "Selected:" line when there is no recipe to name, on row h - 7 as before.
  EXPECT_EQ(got[17], row(" Selected:"));
  EXPECT_FALSE(zone(m, "recipe0"));

  m.showCode = true;
  // With no recipe the title still shows the arrow, and the dashes make up for the missing name: 2
  // + 2 + 1 + 74 + 1 = 80 columns.
  EXPECT_EQ(lines(render_test::View(m))[1], "┌┤← ├" + repeat("─", 74) + "┐");

  m.showCode = false;
  // #a8a8a8 is entry 145 of the 256-colour palette.
  EXPECT_TRUE(render_test::shownWith(
      render_test::View(render_test::withColours(m, render_test::kAnsi256Dark)),
      "  No recipes found", {0, term::Color::index(145), {}}));
}

TEST(View, HighlightAndRowColours) {
  const auto m = render_test::withColours(generalTab(80, 24, false), render_test::kAnsi256Dark);
  const std::string frame = render_test::View(m);
  EXPECT_TRUE(render_test::shownWith(frame, "▶ update", {term::kBold, term::Color::index(5), {}}));
  EXPECT_TRUE(render_test::shownWith(frame, "  changelogs", {0, term::Color::index(145), {}}));
}

TEST(View, BeforeTheFirstWindowSize) {
  auto m = browser::initialModelFrom(smallCatalogue());
  // The first line is blank but padded to the width of the second: two spaces and the 15
  // characters of "Initializing..." make 17.
  EXPECT_EQ(render_test::View(m), std::string(17, ' ') + "\n  Initializing...");
}

// ---------------------------------------------------------------------------
// Zones

struct ZoneCase {
  const char* label;
  int w, h;
  bool code, search;
  // An empty optional demands that the zone be absent, so a case also states what must not be
  // clickable.
  std::vector<std::pair<std::string, std::optional<Rect>>> want;
};

TEST(ViewZones, Table) {
  // Viewport rectangles take in the side borders, hence columns 0 to 79, while a recipe's covers
  // its two-column prefix and its name: "toggle-updates" has 14 characters, so recipe3 ends at
  // column 16. The code viewport's last row is the panel's bottom border.
  const ZoneCase cases[] = {
      {"browser 80x24",
       80,
       24,
       false,
       false,
       {{"leftTab", Rect{1, 3, 25, 3}},
        {"rightTab", Rect{54, 3, 78, 3}},
        {"textInput", std::nullopt},
        {"mainViewport", Rect{0, 8, 79, 15}},
        {"recipe0", Rect{1, 8, 8, 8}},
        {"recipe3", Rect{1, 11, 16, 11}},
        {"recipe4", std::nullopt},
        {"backButton", std::nullopt},
        {"codeViewport", std::nullopt}}},
      {"browser 80x20 with search",
       80,
       20,
       false,
       true,
       {{"leftTab", std::nullopt},
        {"rightTab", std::nullopt},
        {"textInput", Rect{0, 3, 79, 3}},
        {"mainViewport", Rect{0, 8, 79, 11}},
        {"recipe0", Rect{1, 8, 12, 8}},
        {"codeViewport", std::nullopt}}},
      {"code alone 159x24",
       159,
       24,
       true,
       false,
       {{"leftTab", std::nullopt},
        {"mainViewport", std::nullopt},
        {"recipe0", std::nullopt},
        {"backButton", Rect{2, 1, 3, 1}},
        {"codeViewport", Rect{0, 3, 79, 23}}}},
      {"side by side 160x24",
       160,
       24,
       true,
       false,
       {{"leftTab", Rect{1, 3, 25, 3}},
        {"rightTab", Rect{54, 3, 78, 3}},
        {"mainViewport", Rect{0, 8, 79, 15}},
        {"recipe2", Rect{1, 10, 14, 10}},
        {"backButton", std::nullopt},
        {"codeViewport", Rect{80, 3, 159, 23}}}},
  };
  for (const auto& c : cases) {
    auto m = generalTab(c.w, c.h, c.code);
    // The search field takes row 3, which otherwise holds the tabs, so the tab zones must
    // disappear with it.
    if (c.search) {
      m.showSearch = true;
      m.searchQuery = "";
      m.currentTab = 0;
    }
    for (const auto& [id, rect] : c.want) EXPECT_EQ(zone(m, id), rect) << c.label << ": " << id;
  }
}

TEST(ViewZones, ScrolledListMarksOnlyVisibleRows) {
  auto m = sizedModel(render_test::numberedCatalogue(100), 80, 24);
  // A terminal of 24 rows shows eight list rows, here entries 40 to 47. Zone ids count entries in
  // the whole list, not rows on the screen, so the first visible row is recipe40.
  m.listTop = 40;
  m.selectedRecipe = 45;
  const auto got = lines(render_test::View(m));
  EXPECT_EQ(got[8], row("  recipe-00040"));
  EXPECT_EQ(got[13], row("▶ recipe-00045"));
  EXPECT_EQ(got[15], row("  recipe-00047"));
  EXPECT_EQ(zone(m, "recipe40"), (Rect{1, 8, 14, 8}));
  EXPECT_EQ(zone(m, "recipe47"), (Rect{1, 15, 14, 15}));
  EXPECT_FALSE(zone(m, "recipe39"));
  EXPECT_FALSE(zone(m, "recipe48"));
}

TEST(ViewZones, FramesWithoutPanelsHaveNoZones) {
  // Clicks then act on the zones of the last frame with panels, which the
  // screen keeps (see the screen update tests).
  auto m = generalTab(80, 24, false);
  // Without this check the test would also pass if the zone had never existed. Both copies below
  // keep the 80x24 size, so the flags alone make the zones go.
  ASSERT_TRUE(zone(m, "recipe1"));
  auto small = m;
  small.tooSmall = true;
  EXPECT_FALSE(zone(small, "recipe1"));
  auto unready = m;
  unready.ready = false;
  EXPECT_FALSE(zone(unready, "mainViewport"));
}

// ---------------------------------------------------------------------------
// The too-small notice

TEST(View, TooSmallNoticeCentresInsideTheFrame) {
  struct Case {
    int w, h;
    int boxWidth;
    int above, below;
    int first[2], second[2];  // spaces before and after each sentence
  };
  // The sentences have 32 and 34 characters. In a box of 79 columns, 77 are inside, which leaves
  // 45 and 43 spaces; the odd one goes after the text, giving 22 and 23, then 21 and 22. Height
  // works alike: 19 rows less two borders and two sentences leave 15, split into 7 above and 8
  // below. At 120 columns the box stops at 80.
  const Case cases[] = {
      {80, 19, 80, 7, 8, {23, 23}, {22, 22}},
      {79, 24, 79, 10, 10, {22, 23}, {21, 22}},
      {120, 19, 80, 7, 8, {23, 23}, {22, 22}},
  };
  for (const auto& c : cases) {
    auto m = sizedModel(smallCatalogue(), c.w, c.h);
    const auto got = lines(render_test::View(m));
    const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(c.h)) << label;
    const int inner = c.boxWidth - 2;
    EXPECT_EQ(got[0], "┌" + repeat("─", inner) + "┐") << label;
    EXPECT_EQ(got.back(), "└" + repeat("─", inner) + "┘") << label;
    const std::string blank = "│" + std::string(static_cast<std::size_t>(inner), ' ') + "│";
    for (int r = 1; r <= c.above; ++r) EXPECT_EQ(got[static_cast<std::size_t>(r)], blank) << label;
    const auto centre = [](const std::string& s, const int(&gap)[2]) {
      return "│" + std::string(static_cast<std::size_t>(gap[0]), ' ') + s +
             std::string(static_cast<std::size_t>(gap[1]), ' ') + "│";
    };
    EXPECT_EQ(got[static_cast<std::size_t>(c.above + 1)],
              centre("Your terminal size is too small.", c.first))
        << label;
    EXPECT_EQ(got[static_cast<std::size_t>(c.above + 2)],
              centre("Please resize the terminal window.", c.second))
        << label;
    for (int r = c.above + 3; r < c.above + 3 + c.below; ++r)
      EXPECT_EQ(got[static_cast<std::size_t>(r)], blank) << label;
  }
}

// Sizes so small that the box's own width and height would be zero or
// negative: the notice still draws, as wide as it needs.
TEST(View, TooSmallNoticeOnDegenerateSizes) {
  const int sizes[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 40}, {200, 3}};
  for (const auto& s : sizes) {
    auto m = browser::initialModelFrom(smallCatalogue());
    m.ready = true;
    m.tooSmall = true;
    m.actualWidth = s[0];
    m.height = s[1];
    const std::string frame = render_test::View(m);
    const auto got = lines(frame);
    // Two borders and two sentences need four lines, so the frame may be taller than a terminal of
    // 1 or 3 rows.
    EXPECT_GE(got.size(), 4u) << s[0] << "x" << s[1];
    // A terminal of three columns leaves one cell inside the box, so no longer piece of "Your" can
    // be looked for.
    EXPECT_NE(frame.find("Y"), std::string::npos) << frame;
    // With room for one cell inside, the box takes the terminal's width.
    if (s[0] > 2) {
      for (const auto& l : got) {
        EXPECT_EQ(term::displayWidth(l), std::min(80, s[0])) << frame;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// A footer that grows

// The list gives up rows to the footer, and the frame stays as tall as the
// terminal; side by side, both panels take its whole height.
TEST(View, AGrownFooterTakesRowsFromTheList) {
  std::string description;
  // Seven words and their gaps take 69 columns and an eighth would make 79, too wide for the
  // panel. 29 words therefore fill four lines and put one word on a fifth, one line more than the
  // usual footer has room for.
  for (int i = 0; i < 29; ++i) description += (i ? " " : "") + std::string("abcdefghi");
  auto m = sizedModel(render_test::makeCatalogue({{"General", {{"x", description, 0}}}}), 160, 24);
  m.showCode = true;
  const auto got = lines(render_test::View(m));
  ASSERT_EQ(got.size(), 24u);
  EXPECT_EQ(got[1].substr(got[1].size() - std::string("┐").size()), "┐");
  EXPECT_EQ(zone(m, "codeViewport"), (Rect{80, 3, 159, 23}));
  // The list ends on row 14 instead of 15, and the footer's divider moves up to row 15.
  EXPECT_EQ(zone(m, "mainViewport"), (Rect{0, 8, 79, 14}));
  EXPECT_EQ(got[15], kDivider + got[15].substr(kDivider.size()));
}

// When even the list's fewest rows would not leave the footer enough, the
// description is cut and its last line shown ends in "…".
TEST(View, ADescriptionTooLongForTheTerminalIsCutWithAnEllipsis) {
  std::string description;
  // 70 words make ten lines of seven, far more than the footer can take while the list keeps its
  // four rows.
  for (int i = 0; i < 70; ++i) description += (i ? " " : "") + std::string("abcdefghi");
  auto m = sizedModel(render_test::makeCatalogue({{"General", {{"x", description, 0}}}}), 80, 20);
  const auto got = lines(render_test::View(m));
  ASSERT_EQ(got.size(), 20u);
  EXPECT_EQ(zone(m, "mainViewport"), (Rect{0, 8, 79, 11}));
  EXPECT_EQ(got[12], kDivider);
  // "Selected: x", a blank line and four description lines of seven words.
  const std::string seven = "abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi";
  EXPECT_EQ(got[15], row(" " + seven));
  // The ellipsis is added after the seventh word without dropping any: a space, 69 columns of
  // words and "…" make 71 of the 78 columns.
  EXPECT_EQ(got[18], row(" " + seven + "…"));
  EXPECT_EQ(got[19], kBottom);
}

}  // namespace
