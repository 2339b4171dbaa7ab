// What the screen shows is what a click acts on and what Enter runs: the frame
// is as tall as the terminal, no text widens a panel, clicks are resolved
// through the frame that was drawn, and the highlighted row is on screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.hpp"
#include "render/layout.hpp"
#include "render/screen.hpp"
#include "tests/fixtures/filler_text.hpp"

namespace {

using render_test::makeCatalogue;
using render_test::RecipeFixture;

// `lines` lines of seven nine-letter words in the footer.
std::string descriptionOf(int lines) {
  std::string out;
  for (int i = 0; i < lines * 7; ++i) out += (i ? " " : "") + std::string("abcdefghi");
  return out;
}

const std::vector<std::string> kNames = {"alpha", "beta",  "delta",  "epsilon", "eta", "gamma",
                                         "iota",  "kappa", "lambda", "mu",      "nu",  "omicron"};

// One category; the first recipe, highlighted at start, has the description.
catalogue::Catalogue catalogueWith(const std::string& description) {
  std::vector<RecipeFixture> rs;
  for (const std::string& n : kNames) rs.push_back({n, n == "alpha" ? description : "short", 0});
  return makeCatalogue({{"General", rs}});
}

// The program's own loop in small: each message through Update, then a frame.
struct Terminal {
  render::Screen screen;
  term::Canvas canvas;

  Terminal(const catalogue::Catalogue& cat, int w, int h)
      : screen(render::Screen::of(browser::initialModelFrom(cat))), canvas(w, h) {
    send(term::WindowSizeMsg{w, h});
  }
  term::Cmd send(const term::Msg& msg) {
    auto [next, cmd] = screen.Update(msg);
    screen = std::move(next);
    canvas.clear();
    screen.View(canvas);
    return cmd;
  }
  term::Cmd click(int x, int y) {
    term::MouseMsg m;
    m.x = x, m.y = y, m.button = term::MouseButton::Left, m.action = term::MouseAction::Release;
    return send(m);
  }
  std::string row(int y) const {
    std::string out;
    for (int x = 0; x < canvas.width(); ++x)
      if (!canvas.at(x, y).continuation()) out += canvas.at(x, y).grapheme();
    return out;
  }
};

TEST(Geometry, AClickActsOnTheRecipeItsRowShows) {
  struct Case {
    int w, h;
    int descriptionLines;
    int clickedRow;
    std::string highlighted;  // after the first click
    std::string chosen;       // after a second click on the same cell
  };
  const Case cases[] = {
      // The list starts on row 8 whatever the footer.
      {80, 24, 0, 10, "delta", "delta"},
      {80, 24, 5, 10, "delta", "delta"},
      {80, 24, 5, 14, "iota", "iota"},
      // With five description lines the list ends on row 14: row 15 is the
      // footer's divider, which the list had before the footer grew.
      {80, 24, 5, 15, "alpha", ""},
      {80, 24, 40, 11, "epsilon", "epsilon"},
      {80, 20, 5, 11, "epsilon", "epsilon"},
      {80, 20, 5, 12, "alpha", ""},
      {160, 30, 5, 18, "nu", "nu"},
      {160, 30, 40, 11, "epsilon", "epsilon"},
      {160, 30, 40, 12, "alpha", ""},
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h) + ", " +
                              std::to_string(c.descriptionLines) + " lines, row " +
                              std::to_string(c.clickedRow);
    Terminal t(catalogueWith(descriptionOf(c.descriptionLines)), c.w, c.h);
    // Clicked right of "▶ " or "  ", on the name's first letter.
    const int x = 3;
    EXPECT_EQ(t.click(x, c.clickedRow).kind(), term::Cmd::Kind::None) << label;
    const browser::recipe* r = browser::highlightedRecipe(t.screen.model);
    ASSERT_NE(r, nullptr) << label;
    EXPECT_EQ(r->name, c.highlighted) << label;
    if (!c.chosen.empty()) {
      EXPECT_NE(t.row(c.clickedRow).find("▶ " + c.chosen), std::string::npos) << label;
    }
    const bool quit = t.click(x, c.clickedRow).kind() == term::Cmd::Kind::Quit;
    EXPECT_EQ(quit, !c.chosen.empty()) << label;
    EXPECT_EQ(t.screen.model.chosenRecipe, c.chosen) << label;
  }
}

// Over sizes, descriptions, list positions and highlights: the frame has the
// terminal's rows, the highlighted row is drawn, and every recipe zone lies
// on a row that shows that recipe's name.
TEST(Geometry, EveryRecipeZoneIsOnARowShowingThatRecipe) {
  std::vector<RecipeFixture> rs;
  for (int i = 0; i < 60; ++i) rs.push_back({"recipe-" + std::to_string(i), "short", 0});
  const std::string descriptions[] = {"", descriptionOf(5), descriptionOf(60),
                                      std::string(300, 'w'), fixtures::words(200)};
  const int sizes[][2] = {{80, 20}, {80, 24}, {100, 31}, {160, 24}, {170, 40}};
  for (const std::string& description : descriptions) {
    for (auto& r : rs) r.description = description;
    const auto cat = makeCatalogue({{"General", rs}});
    for (const auto& size : sizes)
      for (const std::int64_t top : {0, 5, 37, 200})
        for (const std::int64_t selected : {0, 9, 40, 59})
          for (const bool code : {false, true}) {
            const std::string label = std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                                      " description " + std::to_string(description.size()) +
                                      " top " + std::to_string(top) + " selected " +
                                      std::to_string(selected) + (code ? " code" : "");
            browser::model m = render_test::sizedModel(cat, size[0], size[1]);
            m.listTop = top;
            m.selectedRecipe = selected;
            m.showCode = code;
            const render::Layout l = render::layout(m);
            ASSERT_EQ(l.rows, size[1]) << label;
            ASSERT_LE(l.cells, size[0]) << label;
            const term::Canvas f = render_test::frame(m, size[0], size[1]);
            if (code && !m.dualView) {
              EXPECT_TRUE(l.listRows.empty()) << label;
              continue;
            }
            EXPECT_TRUE(l.recipeZone(selected)) << label;
            const browser::RecipeRows list = browser::currentRecipes(m);
            for (const render::ListRow& row : l.listRows) {
              const render::Zone z = row.zone;
              ASSERT_EQ(z.startY, z.endY) << label;
              std::string shown;
              for (int x = z.startX + 2; x <= z.endX; ++x) shown += f.at(x, z.startY).grapheme();
              EXPECT_EQ(shown, list[static_cast<std::size_t>(row.entry)].name) << label;
            }
          }
  }
}

// One 100-character word in each slot: the name, the description, the
// category and the dry run's line. Every row of the frame stays within the
// window, each panel's right edge where it belongs, and the code panel on
// screen.
TEST(Geometry, AHundredCharacterWordWidensNoPanel) {
  const std::string word(100, 'w');
  // Sorted between the other two categories.
  const std::string category = "W" + std::string(99, 'w');
  const auto cat = makeCatalogue({{"Apps", {{"a", "", 0}}},
                                  {category, {{word, word, 0}, {"b", "short", 0}}},
                                  {"Zeta", {{"z", "", 0}}}});
  for (const int width : {80, 170}) {
    for (const bool code : {false, true}) {
      const std::string label = std::to_string(width) + (code ? " code" : "");
      browser::model m = render_test::sizedModel(cat, width, 24, render_test::kAnsi256Dark);
      m.currentTab = 1;
      m.showCode = code;
      m.codeViewport.setContent(word + "\n" + word);
      const render::Layout l = render::layout(m);
      // Drawn into a canvas as large as the frame: the frame's own size.
      const term::Canvas f = render_test::frame(m);
      EXPECT_EQ(f.height(), 24) << label;
      EXPECT_EQ(f.width(), code && width >= 160 ? 160 : 80) << label;
      // The right edge of each panel: a border glyph on every row below the
      // titles' first row.
      std::vector<int> edges;
      if (l.header) edges.push_back(79);
      if (l.codeTitle) edges.push_back(l.codeTitle->x + 79);
      for (const int edge : edges)
        for (int y = 1; y < 24; ++y) {
          const std::string g(f.at(edge, y).grapheme());
          EXPECT_TRUE(g == "│" || g == "┤" || g == "┐" || g == "┘")
              << label << " column " << edge << " row " << y << ": '" << g << "'";
        }
      if (l.codeTitle) {
        EXPECT_LE(l.codeTitle->x + l.codeTitle->width, width) << label;
        EXPECT_EQ(f.at(l.codeTitle->x + 2, 1).grapheme(), m.dualView ? "w" : "←") << label;
      }
    }
  }
}

}  // namespace
