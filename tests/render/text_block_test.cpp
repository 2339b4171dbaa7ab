#include <gtest/gtest.h>

#include <string>

#include "fixture.hpp"
#include "render/panels.hpp"

namespace {

using render_test::lines;
using render_test::repeat;

TEST(TextBlock, TwentyNineLetterWordsFillThreeLinesOf76Cells) {
  render_test::noColour();
  const auto m = render_test::sizedModel(render_test::smallCatalogue(), 80, 24);
  std::string text;
  for (int i = 0; i < 20; ++i) text += (i ? " " : "") + std::string("abcdefghi");
  const auto got = lines(render::renderTextBlockCustom(m, text, 4, 0));
  ASSERT_EQ(got.size(), 3u);
  const std::string word = "abcdefghi";
  const std::string seven = word + repeat(" " + word, 6);
  EXPECT_EQ(got[0], seven + std::string(76 - 69, ' '));
  EXPECT_EQ(got[1], seven + std::string(76 - 69, ' '));
  EXPECT_EQ(got[2], word + repeat(" " + word, 5) + std::string(76 - 59, ' '));
}

TEST(TextBlock, CentresWithTheOddSpaceOnTheRightAndLeavesOverwideLines) {
  render_test::noColour();
  const auto m = render_test::sizedModel(render_test::smallCatalogue(), 80, 24);
  // 61 characters in 78 cells: 8 before, 9 after.
  const std::string keys = "s: Toggle Search | c: Toggle Code | Enter: Select | Esc: Exit";
  EXPECT_EQ(render::renderTextBlockCustom(m, keys, 2, 0.5),
            std::string(8, ' ') + keys + std::string(9, ' '));
  // A single word wider than the block: an empty first line, and nothing is filled.
  const std::string longWord(90, 'x');
  EXPECT_EQ(render::renderTextBlockCustom(m, longWord, 4, 0), "\n" + longWord);
}

TEST(Divider, SpansThePanel) {
  const auto m = render_test::sizedModel(render_test::smallCatalogue(), 80, 24);
  EXPECT_EQ(render::divider(m), "├" + repeat("─", 78) + "┤");
}

}  // namespace
