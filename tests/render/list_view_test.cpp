// The list viewport styles only the rows it shows. These tests hold it to the
// frame that styling and marking every row of the list would draw.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "browser/layout.hpp"
#include "fixture.hpp"

namespace {

using render_test::lines;
using render_test::plain;

struct ListCase {
  const char* label;
  int w, h;
  int rows;
  int offset;
  int selected;
  std::map<int, int> wideRows;  // row index -> name length
};

catalogue::Catalogue listOf(const ListCase& c) {
  std::vector<render_test::RecipeFixture> rs;
  for (int i = 0; i < c.rows; ++i) {
    const auto wide = c.wideRows.find(i);
    std::string name = "recipe-" + std::to_string(i);
    if (wide != c.wideRows.end())
      name += std::string(static_cast<std::size_t>(wide->second) - name.size(), 'w');
    rs.push_back({name, "", 0});
  }
  return render_test::makeCatalogue({{"General", rs}});
}

const ListCase kCases[] = {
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

// The rows drawn are where the layout says the entries are (which is what
// clicks act on): each entry's zone starts with its row's prefix and, for a
// row of one line, holds exactly its text; the highlighted row has the name's pen.
TEST(ListView, RowsLandInTheirZones) {
  for (bool colour : {false, true}) {
    const term::ColorFacts facts = colour ? render_test::kAnsi256Dark : render_test::kNoColour;
    for (const auto& c : kCases) {
      auto m = render_test::sizedModel(listOf(c), c.w, c.h, facts);
      m.mainViewport.yOffset = c.offset;
      m.selectedRecipe = c.selected;
      const term::Canvas frame = render_test::frame(m, c.w, c.h);
      const browser::Layout l = browser::layout(m);
      const render::Palette p = render::makePalette(m.colors);
      const auto& list = browser::currentRecipes(m);
      for (const browser::ListRow& row : l.listRows) {
        const auto j = static_cast<int>(row.entry);
        const auto z = std::optional<browser::Zone>(row.zone);
        const bool highlighted = j == c.selected;
        EXPECT_EQ(frame.at(z->startX, z->startY).grapheme(), highlighted ? "▶" : " ")
            << c.label << " entry " << j;
        EXPECT_EQ(frame.at(z->startX, z->startY).pen, highlighted ? p.selectedName : p.item)
            << c.label << " entry " << j;
        if (z->startY != z->endY) continue;
        std::string text;
        for (int x = z->startX; x <= z->endX; ++x) text += frame.at(x, z->startY).grapheme();
        const std::string name(list[static_cast<std::size_t>(j)].name);
        const auto nameCells = static_cast<std::size_t>(z->endX - z->startX + 1 - 2);
        EXPECT_EQ(text, (highlighted ? "▶ " : "  ") + name.substr(0, nameCells))
            << c.label << " entry " << j;
        EXPECT_TRUE(frame.at(z->endX + 1, z->startY).blank() || z->endX + 1 == 79)
            << c.label << " entry " << j;
      }
    }
  }
}

TEST(ListView, EmptyCatalogueNotice) {
  for (bool colour : {false, true}) {
    auto m = render_test::sizedModel(render_test::makeCatalogue({}), 80, 24,
                                     colour ? render_test::kAnsi256Dark : render_test::kNoColour);
    m.mainViewport.yOffset = 3;
    const auto got = lines(render_test::listView(m));
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(plain(got[0]),
              "│  No recipes found in /usr/share/ublue-os/just" + std::string(32, ' ') + "│");
  }
}

// The frames the equivalence above guards, checked on their own cells.
bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

TEST(ListView, ShrunkListShowsItsLastPage) {
  ListCase c{"", 80, 24, 30, 50, 0, {}};
  auto m = render_test::sizedModel(listOf(c), 80, 24);
  m.mainViewport.yOffset = 50;
  const auto got = lines(render_test::listView(m));
  ASSERT_EQ(got.size(), 8u);
  EXPECT_TRUE(startsWith(plain(got[0]), "│  recipe-22 ")) << got[0];
  EXPECT_TRUE(startsWith(plain(got[7]), "│  recipe-29 ")) << got[7];
}

TEST(ListView, OverwideRowsAreCutOrWrap) {
  ListCase c{"", 80, 24, 20, 0, 0, {{1, 150}}};
  {
    auto m = render_test::sizedModel(listOf(c), 80, 24);
    const auto got = lines(render_test::listView(m));
    ASSERT_EQ(got.size(), 8u);
    for (const auto& l : got) EXPECT_EQ(term::displayWidth(l), 80);
    EXPECT_TRUE(startsWith(plain(got[1]), "│  recipe-1www")) << got[1];
    EXPECT_TRUE(startsWith(plain(got[2]), "│  recipe-2  ")) << got[2];
    EXPECT_TRUE(startsWith(plain(got[7]), "│  recipe-7  ")) << got[7];
  }
  {
    // On a wide terminal the 152-cell row is not cut at 78 but wraps inside
    // the list, pushing the rows after it down and the last ones out of view.
    auto m = render_test::sizedModel(listOf(c), 200, 24);
    const auto got = lines(render_test::listView(m));
    ASSERT_EQ(got.size(), 8u);
    for (const auto& l : got) EXPECT_EQ(term::displayWidth(l), 80);
    EXPECT_FALSE(startsWith(plain(got[2]), "│  recipe-2  ")) << got[2];
    EXPECT_EQ(plain(render_test::listView(m)).find("recipe-7"), std::string::npos);
  }
}

}  // namespace
