// The list viewport draws only the rows it shows. (Where each row lands, and
// that a click there acts on it, is checked by the zones test.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.hpp"

namespace {

using render_test::lines;
using render_test::ListCase;
using render_test::listOf;
using render_test::plain;

TEST(ListView, EmptyCatalogueNotice) {
  for (bool colour : {false, true}) {
    auto m = render_test::sizedModel(render_test::makeCatalogue({}), 80, 24,
                                     colour ? render_test::kAnsi256Dark : render_test::kNoColour);
    m.listTop = 3;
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
  m.listTop = 50;
  m.selectedRecipe = 25;
  const auto got = lines(render_test::listView(m));
  ASSERT_EQ(got.size(), 8u);
  EXPECT_TRUE(startsWith(plain(got[0]), "│  recipe-22 ")) << got[0];
  EXPECT_TRUE(startsWith(plain(got[7]), "│  recipe-29 ")) << got[7];
}

// A row wider than the list is cut with "…" on every terminal, one row an
// entry: the rows after it stay where they are.
TEST(ListView, OverwideRowsAreCutWithAnEllipsis) {
  ListCase c{"", 80, 24, 20, 0, 0, {{1, 150}}};
  for (int width : {80, 200}) {
    auto m = render_test::sizedModel(listOf(c), width, 24);
    const auto got = lines(render_test::listView(m));
    ASSERT_EQ(got.size(), 8u);
    for (const auto& l : got) EXPECT_EQ(term::displayWidth(l), 80) << width;
    EXPECT_EQ(plain(got[1]), "│  recipe-1" + std::string(67, 'w') + "…│") << width;
    EXPECT_TRUE(startsWith(plain(got[2]), "│  recipe-2  ")) << width;
    EXPECT_TRUE(startsWith(plain(got[7]), "│  recipe-7  ")) << width;
  }
}

}  // namespace
