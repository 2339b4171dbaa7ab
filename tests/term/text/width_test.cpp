/*
 * Checks how text is measured in terminal cells and how a line is cut to a given number of them.
 * Two independent tables feed term::displayWidth and term::cutToWidth. In both, escape sequences
 * take no cells and a character counts as one unit with the marks or emoji joined to it.
 */
#include "term/text/width.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DisplayWidth, CountsCellsNotBytes) {
  const struct {
    const char* what;
    std::string text;
    // The emoji row comes to 6 as the sun, the joined pair-and-child and the two-letter flag take
    // 2 each.
    int width;
  } cases[] = {
      {"ascii", "recipe", 6},
      {"wide characters take two cells", "日本", 4},
      {"combining mark takes none", "e\xCC\x81", 1},
      {"attributes and zone markers take none", "\x1b[1;35mab\x1b[0m\x1b[1001z", 2},
      {"OSC with BEL or ST takes none", "\x1b]8;;x\ax\x1b]0;t\x1b\\", 1},
      {"control characters take none", "a\tb\x7f", 2},
      {"invalid byte counts as a replacement character", "a\xff", 2},
      {"a broken CSI ends before a line feed", "\x1b[3\nab", 2},
      {"a broken CSI ends before a stray byte", "\x1b[3\xc3\xa9x", 2},
      {"ESC before a non-ASCII byte stands alone", "\x1b\xc3\xa9", 1},
      {"emoji sequences take two cells each",
       "\u2600\uFE0F\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1E9\U0001F1EA", 6},
      {"a lone regional indicator takes one", "\U0001F1E9x", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(term::displayWidth(c.text), c.width) << c.what;
}

// Sequences behind the cut are kept, so bold opened before it is still closed.
TEST(CutToWidth, KeepsEscapes) {
  struct Case {
    std::string line;
    // An upper bound: "a漢b" at 2 gives just "a", as the wide character would end at cell 3.
    int cells;
    std::string expected;
  } cases[] = {
      {"\x1b[1mabc\x1b[0m", 2, "\x1b[1mab\x1b[0m"},
      {"ab\x1b[1001zcd\x1b[1001z", 3, "ab\x1b[1001zc\x1b[1001z"},
      {"a漢b", 2, "a"},
      {"a漢b", 3, "a漢"},
      {"abc", 0, ""},
      {"abc", 5, "abc"},
      {"h\xc3\xa9llo", 2, "h\xc3\xa9"},
      {"e\xcc\x81x", 1, "e\xcc\x81"},
      {"a\u2600\uFE0Fb", 2, "a"},
      {"a\U0001F468\u200D\U0001F469b", 3, "a\U0001F468\u200D\U0001F469"},
      {"\x1b[31mab\x1b[0mcd\x1b[2z", 3, "\x1b[31mab\x1b[0mc\x1b[2z"},
  };
  for (const auto& c : cases) EXPECT_EQ(term::cutToWidth(c.line, c.cells), c.expected) << c.line;
}

}  // namespace
