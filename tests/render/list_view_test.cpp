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
