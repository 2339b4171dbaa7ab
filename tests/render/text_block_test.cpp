#include <gtest/gtest.h>

#include <string>

#include "fixture.hpp"
#include "render/panels.hpp"

namespace {

using render_test::lines;
using render_test::repeat;

struct WrapCase {
  const char* label;
  std::string text;
  int limit;
  std::string want;
};

TEST(Wrap, Table) {
  const WrapCase cases[] = {
      {"two one-letter words fill a 3-byte line", "a b", 3, "a b"},
      {"a first word of limit bytes leaves an empty first line", "abc", 3, "\nabc"},
      {"empty text", "", 3, ""},
      {"spaces only come back unchanged", "   ", 3, "   "},
      {"white space only, mixed", " \t\n ", 10, " \t\n "},
      {"double space and tab collapse", "one  two\tthree", 80, "one two three"},
      {"ends are trimmed", "  one two  ", 80, "one two"},
      {"line breaks are white space too", "one\ntwo\r\nthree", 80, "one two three"},
      {"no-break space splits", "one\u00a0two", 80, "one two"},
      {"ideographic space splits", "one\u3000two", 80, "one two"},
      {"a long word is never cut", "ab abcdefg cd", 4, "ab\nabcdefg\ncd"},
      {"joined words may fill a line to exactly limit bytes", "ab c d", 4, "ab c\nd"},
      {"lengths are bytes, not cells", "\u00e9 \u00e9", 4, "\u00e9\n\u00e9"},
      {"escape sequences count with their bytes", "\x1b[1ma\x1b[0m b", 10, "\x1b[1ma\x1b[0m\nb"},
      {"a limit below one breaks before every word", "a b", 0, "\na\nb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render::wrap(c.text, c.limit), c.want) << c.label;
  }
}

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
