/*
 * Checks text blocks and the divider below the level of whole panels: text is wrapped by
 * browser::wrap where needed, placed by render::PlacedText, and then measured by line or drawn on
 * a small canvas.
 */
#include <gtest/gtest.h>

#include <string>

#include "browser/text_wrap.hpp"
#include "fixture.hpp"
#include "render/placed_text.hpp"

namespace {

using render_test::lines;
using render_test::repeat;

// The placed lines drawn side by side into a row each.
std::vector<std::string> drawn(const render::PlacedText& placed) {
  // Wider than the 76-cell lines drawn here, so the rows end in extra blanks, which trimmed takes
  // off before a comparison.
  term::Canvas c(120, static_cast<int>(placed.lines().size()));
  for (std::size_t i = 0; i < placed.lines().size(); ++i)
    placed.lines()[i].draw(c, 0, static_cast<int>(i));
  return lines(render_test::encodeRows(c, 0, c.height(), 120));
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(TextBlock, TwentyNineLetterWordsFillThreeLinesOf76Cells) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += (i ? " " : "") + std::string("abcdefghi");
  const render::PlacedText placed(browser::wrap(text, 76), 76, 0, {});
  ASSERT_EQ(placed.lines().size(), 3u);
  // Lines are padded to the block's width: the last one has six words, 59 cells of text, and still
  // counts 76.
  for (const term::Line& line : placed.lines()) EXPECT_EQ(line.cells(), 76);
  const std::string word = "abcdefghi";
  const std::string seven = word + repeat(" " + word, 6);
  const auto got = drawn(placed);
  EXPECT_EQ(trimmed(got[0]), seven);
  EXPECT_EQ(trimmed(got[2]), word + repeat(" " + word, 5));
}

TEST(TextBlock, CentresWithTheOddCellAfterInTheTextsPenAndLeavesOverwideLines) {
  const term::Pen muted{term::kItalic, term::Color::index(145), {}};
  // 61 characters in 78 cells: 8 before, 9 after, all in the text's pen.
  const std::string keys = "s: Toggle Search | c: Toggle Code | Enter: Select | Esc: Exit";
  // 0.5 centres the text, and 0 in the other blocks puts it at the left.
  const render::PlacedText centred(keys, 78, 0.5, muted);
  ASSERT_EQ(centred.lines().size(), 1u);
  term::Canvas c(80, 1);
  EXPECT_EQ(centred.lines()[0].draw(c, 0, 0), 78);
  EXPECT_EQ(c.at(8, 0).grapheme(), "s");
  EXPECT_EQ(c.at(0, 0).pen, muted);
  EXPECT_EQ(c.at(77, 0).pen, muted);
  // A single word wider than the block: an empty first line, and nothing is filled.
  const std::string longWord(90, 'x');
  const render::PlacedText wide(browser::wrap(longWord, 76), 76, 0, muted);
  ASSERT_EQ(wide.lines().size(), 2u);
  EXPECT_EQ(wide.lines()[0].cells(), 0);
  // The wrap alone does not break the word, and the block passes it on at its full 90 cells.
  EXPECT_EQ(wide.lines()[1].cells(), 90);
}

TEST(Divider, SpansThePanel) {
  const auto m = render_test::sizedModel(render_test::smallCatalogue(), 80, 24);
  term::Canvas c(80, 1);
  render::drawDivider(m, c, 0, 0);
  // Two end pieces and 78 line characters fill the 80 columns.
  EXPECT_EQ(render_test::encodeRows(c, 0, 1, 80), "├" + repeat("─", 78) + "┤");
}

}  // namespace
