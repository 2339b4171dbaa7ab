// For a table of models and sizes, every zone that a click is resolved
// against covers the cells where its thing is drawn, and a click on those
// cells acts on that thing: the boxes clicks are resolved against are the ones
// drawing painted, as the cells show them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "render/layout.hpp"
#include "render/panel_text.hpp"

namespace {

using render_test::sizedModel;

// Both end columns are included. A wide character such as "漢" covers two cells, the second a
// continuation, which is skipped so that it adds nothing to the text.
std::string cellsText(const term::Canvas& c, int x0, int x1, int y) {
  std::string out;
  for (int x = x0; x <= x1; ++x)
    if (!c.at(x, y).continuation()) out += c.at(x, y).grapheme();
  return out;
}

// A tab cell's text as shown: centred, or cut with "…" when wider.
std::string centred(std::string_view s, int cells) {
  // One cell is kept back for "…", so a name cut for 21 cells keeps at most 20 of its own.
  if (term::displayWidth(s) > cells) return term::cutToWidth(s, cells - 1) + "…";
  // An odd gap puts the extra space on the right: "Apps" in 21 cells leaves 17, split into 8
  // before and 9 after.
  const int gap = cells - term::displayWidth(s);
  return std::string(static_cast<std::size_t>(gap / 2), ' ') + std::string(s) +
         std::string(static_cast<std::size_t>(gap - gap / 2), ' ');
}

// Builds a screen from `m` and sends it one left-button release at the given cell, without a press
// before it. The caller's model is left as it was, so many clicks can be tried on the same one.
// The other half of what `Update` returns is ignored.
browser::model release(const browser::model& m, int x, int y) {
  term::MouseMsg click;
  click.x = x;
  click.y = y;
  click.button = term::MouseButton::Left;
  click.action = term::MouseAction::Release;
  return render::Screen::of(m).Update(click).first.model;
}

// `build` is called when the test reaches the case, so the table holds recipes for models rather
// than the models themselves.
struct Case {
  const char* label;
  std::function<browser::model()> build;
};

std::string words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string("abcdefghi");
  return s;
}

std::vector<Case> cases() {
  // The outer names are long and the middle one is short. On the first tab the active name is thus
  // a long one, and on the second tab both neighbours are. The lambdas capture the catalogue by
  // value, as they run after this function has returned.
  const auto wrapping = render_test::makeCatalogue(
      {{"A very long category name that wraps in its cell", {{"x", "", 0}}},
       {"Apps", {{"y", "", 0}, {"y2", "", 0}}},
       {"System and a name long enough to wrap", {{"z", "", 0}}}});
  std::vector<render_test::RecipeFixture> wide;
  // Entry 1 has a description of 40 words to make the footer grow, entry 2 has a name of 148
  // columns to force wrapping or cutting, and entry 4 mixes accented and double-width characters
  // so that bytes, characters and cells all differ.
  for (int i = 0; i < 30; ++i) {
    std::string name = "recipe-" + std::to_string(i);
    if (i == 2) name += std::string(140, 'w');
    if (i == 4) name += "-é漢字";
    wide.push_back({name, i == 1 ? words(40) : "", 0});
  }
  const auto wideCat = render_test::makeCatalogue({{"General", wide}});
  std::vector<Case> all = {
      {"first tab 80x24", [] { return sizedModel(render_test::smallCatalogue(), 80, 24); }},
      {"middle tab 80x20, colour",
       [] {
         auto m = sizedModel(render_test::smallCatalogue(), 80, 20, render_test::kAnsi256Dark);
         m.currentTab = 1;
         m.selectedRecipe = 2;
         return m;
       }},
      {"active name wraps",
       [wrapping] { return sizedModel(wrapping, 80, 24, render_test::kAnsi256Dark); }},
      {"neighbour names wrap",
       [wrapping] {
         auto m = sizedModel(wrapping, 80, 24);
         m.currentTab = 1;
         m.selectedRecipe = 1;
         return m;
       }},
      {"search shown",
       [] {
         auto m = sizedModel(render_test::smallCatalogue(), 80, 24);
         m.showSearch = true;
         (void)m.textInput.focus();
         return m;
       }},
      {"code alone",
       [] {
         auto m = sizedModel(render_test::smallCatalogue(), 120, 30);
         m.showCode = true;
         return m;
       }},
      {"side by side, the footer grown since the resize",
       [wideCat] {
         auto m = sizedModel(wideCat, 170, 30);
         m.showCode = true;
         // Selected after the model has been sized, so the long description enters the footer with
         // no resize to follow it. The zones must still match what is drawn.
         m.selectedRecipe = 1;
         return m;
       }},
      {"wide rows wrap on a wide terminal",
       [wideCat] {
         auto m = sizedModel(wideCat, 200, 24);
         m.selectedRecipe = 4;
         return m;
       }},
      {"wide rows cut on 80 columns, scrolled",
       [wideCat] {
         auto m = sizedModel(wideCat, 80, 24);
         // Puts entry 2, the over-wide one, on the second row of the list, above the highlighted
         // entry 3.
         m.listTop = 1;
         m.selectedRecipe = 3;
         return m;
       }},
  };
  // Lists scrolled, shrunk under their offset and with rows wider than the
  // terminal or the panel, in colour and without.
  static const render_test::ListCase lists[] = {
      {"short list", 80, 24, 5, 0, 2, {}},
      {"long list scrolled", 80, 24, 300, 140, 143, {}},
      {"long list at its last page", 80, 24, 300, 292, 299, {}},
      {"offset beyond a shrunk list", 80, 24, 5, 20, 0, {}},
      {"offset beyond a longer shrunk list", 80, 24, 30, 50, 0, {}},
      {"offset just past the last row", 80, 24, 30, 30, 0, {}},
      {"over-wide row on 80 columns", 80, 24, 40, 10, 12, {{12, 120}}},
      {"over-wide row on 200 columns wraps", 200, 24, 40, 10, 11, {{12, 150}}},
      {"row beyond the cut on 200 columns", 200, 30, 40, 0, 0, {{3, 260}, {5, 90}}},
      {"over-wide row above the window", 80, 24, 40, 10, 12, {{2, 120}}},
      {"over-wide row below the window on 200 columns", 200, 24, 40, 10, 12, {{30, 250}}},
      {"highlight outside the list", 80, 24, 3, 0, 9, {}},
      {"empty list", 80, 24, 0, 0, 0, {}},
      {"empty list, offset set", 80, 24, 0, 7, 0, {}},
  };
  // Each entry is added twice, without colour and with it. The lambdas keep a reference to `c`,
  // which stays valid after the return only because `lists` is static; `colour` is a loop variable
  // and is copied.
  for (const auto& c : lists)
    for (bool colour : {false, true})
      all.push_back({c.label, [&c, colour] {
                       auto m =
                           sizedModel(render_test::listOf(c), c.w, c.h,
                                      colour ? render_test::kAnsi256Dark : render_test::kNoColour);
                       // Offset and selection are written straight into the model after sizing, so
                       // values outside the list reach the layout as they are, such as offset 50
                       // in a list of 30 or entry 9 in a list of 3.
                       m.listTop = c.offset;
                       m.selectedRecipe = c.selected;
                       return m;
                     }});
  return all;
}

// Layout and canvas are computed separately from one model and then compared. A zone that the
// layout leaves out is passed over here; which zones must exist is checked by the table in the
// view tests.
TEST(Zones, EveryClickableZoneIsWhereItsThingIsDrawn) {
  for (const Case& c : cases()) {
    const browser::model m = c.build();
    const render::Layout l = render::layout(m);
    ASSERT_TRUE(l.panels) << c.label;
    // Frame coordinates are canvas coordinates in a canvas as large as the frame.
    const term::Canvas f = render_test::frame(m);
    ASSERT_EQ(f.height(), l.rows) << c.label;

    // The arrow takes 4 cells and the name 21. When the name wraps, the zone spans several rows
    // and its text is no longer one run of cells, so only the arrow is compared.
    if (l.leftTab) {
      const render::Zone z = *l.leftTab;
      EXPECT_EQ(cellsText(f, z.startX, z.startX + 3, z.startY), " ←  ") << c.label;
      if (z.startY == z.endY) {
        EXPECT_EQ(cellsText(f, z.startX, z.endX, z.startY),
                  " ←  " + centred(render::categoryAt(m, m.currentTab - 1), 21))
            << c.label;
      }
      // Clicks the last cell, away from the arrow. The first tab has none before it, so the
      // expected index stops at 0. If a wrapped zone ends left of where it starts, its box is
      // empty and the tab must not change.
      EXPECT_EQ(release(m, z.endX, z.endY).currentTab,
                z.startX <= z.endX ? std::max<std::int64_t>(0, m.currentTab - 1) : m.currentTab)
          << c.label;
    }
    if (l.rightTab) {
      const render::Zone z = *l.rightTab;
      // The mirror of the left tab: the arrow comes after the name, so it is looked for at the end
      // of the zone's last row, and the click goes to the first cell instead.
      EXPECT_EQ(cellsText(f, z.endX - 3, z.endX, z.endY), "  → ") << c.label;
      if (z.startY == z.endY) {
        EXPECT_EQ(cellsText(f, z.startX, z.endX, z.startY),
                  centred(render::categoryAt(m, m.currentTab + 1), 21) + "  → ")
            << c.label;
      }
      // A zone over several rows is the box from its first cell to its last,
      // which holds nothing when the last lies left of the first.
      const auto last = static_cast<std::int64_t>(m.categories->size()) - 1;
      EXPECT_EQ(release(m, z.startX, z.startY).currentTab,
                z.startX <= z.endX ? std::min(last, m.currentTab + 1) : m.currentTab)
          << c.label;
    }
    if (l.textInput) {
      const render::Zone z = *l.textInput;
      EXPECT_EQ(f.at(z.startX, z.startY).grapheme(), "│") << c.label;
      EXPECT_EQ(f.at(z.startX + 1, z.startY).grapheme(), ">") << c.label;
      EXPECT_EQ(f.at(z.endX, z.startY).grapheme(), "│") << c.label;
      // The search case is built with the input already focused, so the focus is removed first;
      // otherwise the check would hold even if the click did nothing. The right border is clicked
      // to show that it belongs to the zone.
      auto blurred = m;
      blurred.textInput.blur();
      EXPECT_TRUE(release(blurred, z.endX, z.startY).textInput.focused) << c.label;
    }
    if (l.backButton) {
      const render::Zone z = *l.backButton;
      // The zone begins just after the "┤" of the title and takes in the arrow and the space
      // behind it, but not the recipe's name.
      EXPECT_EQ(f.at(z.startX - 1, z.startY).grapheme(), "┤") << c.label;
      EXPECT_EQ(cellsText(f, z.startX, z.endX, z.startY), "← ") << c.label;
      EXPECT_FALSE(release(m, z.endX, z.startY).showCode) << c.label;
    }
    if (l.mainViewport) {
      const render::Zone z = *l.mainViewport;
      // The rows just above and below the zone must be the dividers, so the zone covers the whole
      // list area and no more.
      EXPECT_EQ(f.at(z.startX, z.startY - 1).grapheme(), "├") << c.label;
      EXPECT_EQ(f.at(z.startX, z.endY + 1).grapheme(), "├") << c.label;
      for (int y = z.startY; y <= z.endY; ++y) {
        EXPECT_EQ(f.at(z.startX, y).grapheme(), "│") << c.label << " row " << y;
        EXPECT_EQ(f.at(z.endX, y).grapheme(), "│") << c.label << " row " << y;
      }
    }
    if (l.codeViewport) {
      const render::Zone z = *l.codeViewport;
      // The row above the text holds the lower edge of the title's box, set one cell inside the
      // panel's border.
      EXPECT_EQ(f.at(z.startX, z.startY - 1).grapheme(), "│") << c.label;
      EXPECT_EQ(f.at(z.startX + 1, z.startY - 1).grapheme(), "└") << c.label;
      // Stops before the last row, which belongs to the zone but is the panel's bottom border and
      // is checked below.
      for (int y = z.startY; y < z.endY; ++y) {
        EXPECT_EQ(f.at(z.startX, y).grapheme(), "│") << c.label << " row " << y;
        EXPECT_EQ(f.at(z.endX, y).grapheme(), "│") << c.label << " row " << y;
      }
      EXPECT_EQ(f.at(z.startX, z.endY).grapheme(), "└") << c.label;
      EXPECT_EQ(f.at(z.endX, z.endY).grapheme(), "┘") << c.label;
    }

    // Each list row drawn whole: its zone starts at its prefix in the row's
    // pen, holds its text (a row of one line exactly), and a click there
    // acts on that entry.
    const render::Palette p = render::makePalette(m.colors);
    const browser::RecipeRows list = browser::currentRecipes(m);
    for (const render::ListRow& row : l.listRows) {
      const render::Zone z = row.zone;
      // Stays false for each row when the selection lies outside the list, so no row may then
      // carry "▶".
      const bool highlighted = row.entry == m.selectedRecipe;
      const std::string label = std::string(c.label) + " entry " + std::to_string(row.entry);
      EXPECT_EQ(f.at(z.startX, z.startY).grapheme(), highlighted ? "▶" : " ") << label;
      EXPECT_EQ(f.at(z.startX, z.startY).pen, highlighted ? p.selectedName : p.item) << label;
      EXPECT_EQ(f.at(z.startX - 1, z.startY).grapheme(), "│") << label;
      // The text must not run on past its zone: the next cell is blank, unless it is column 79,
      // where an 80-column panel has its right border.
      EXPECT_TRUE(z.endX + 1 == 79 || f.at(z.endX + 1, z.endY).blank()) << label;
      EXPECT_EQ(z.startY, z.endY) << label;
      const std::string name(list[static_cast<std::size_t>(row.entry)].name);
      // All of it, or as much as the cut at the list's width leaves before "…".
      std::string text = cellsText(f, z.startX, z.endX, z.startY);
      // Drops the bytes of the ellipsis, so that what is left can be compared as the beginning of
      // the full row. The size check rejects an ordinary row showing nothing after its two leading
      // spaces.
      if (text.ends_with("…")) text.resize(text.size() - std::string("…").size());
      const std::string whole = (highlighted ? "▶ " : "  ") + name;
      EXPECT_TRUE(whole.starts_with(text) && text.size() >= 3) << label << ": " << text;
      const browser::model clicked = release(m, z.endX, z.endY);
      // A click has two meanings: on the highlighted entry it chooses the recipe, on another it
      // moves the highlight there and chooses nothing.
      if (highlighted) {
        EXPECT_EQ(clicked.chosenRecipe, list[static_cast<std::size_t>(row.entry)].name) << label;
      } else {
        EXPECT_EQ(clicked.selectedRecipe, row.entry) << label;
        EXPECT_TRUE(clicked.chosenRecipe.empty()) << label;
      }
    }
  }
}

}  // namespace
