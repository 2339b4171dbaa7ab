#include "term/text/safe_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

// Text from a recipe file comes out as it is put into cells: nothing left for
// drawing to filter or expand.
TEST(CleanText, WhatARecipeFileHoldsBecomesTextForCells) {
  const struct {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"plain text stays", "Update the system", "Update the system"},
      {"a tab is four spaces", "a\tb", "a    b"},
      {"colour is no exception", "\x1b[31mred\x1b[0m", R + "red" + R},
      {"a line end is a control", "a\r\nb\nc", "a" + R + R + "b" + R + "c"},
      {"a byte that is no UTF-8", "caf\xE9", "caf" + R},
      {"a raw C1 control with its sequence",
       "a\x9b"
       "31mb",
       "a" + R + "b"},
      {"a bidirectional override",
       "a\xE2\x80\xAE"
       "b",
       "a" + R + "b"},
      {"wide and combining characters stay", "漢e\xCC\x81", "漢e\xCC\x81"},
  };
  for (const auto& c : cases) EXPECT_EQ(term::cleanText(c.in).text(), c.out) << c.what;
}

TEST(SafeText, ACopyHoldsTheSameBytesWhereItWasPut) {
  const term::SafeString clean = term::cleanText("x\ty");
  char place[16];
  const term::SafeText copy = clean.view().copiedTo(place);
  EXPECT_EQ(copy.text().data(), place);
  EXPECT_EQ(copy, "x    y");
  EXPECT_TRUE(term::SafeText().copiedTo(nullptr).empty());
}

// A part goes into cells unfiltered, so a cut inside a character must not
// leave half of it; a view of other text is no part at all.
TEST(SafeText, APartHoldsWholeCharactersOfTheText) {
  const term::SafeString clean = term::cleanText("ab 漢字 e\xCC\x81");
  const term::SafeText text = clean.view();
  const std::string_view all = text;
  const struct {
    const char* what;
    std::size_t at, count;
    std::string_view out;
  } cases[] = {
      {"a word", 0, 2, "ab"},
      {"the whole text", 0, all.size(), all},
      {"whole wide characters", 3, 6, "漢字"},
      {"a cut after a lead byte leaves that character out", 3, 4, "漢"},
      {"a cut inside the first character starts after it", 4, 5, "字"},
      {"a cut inside one character leaves nothing", 4, 1, ""},
      {"a combining mark is a character of its own", 11, 2, "\xCC\x81"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text.part(all.substr(c.at, c.count)).text(), c.out) << c.what;
  const std::string other(all);
  EXPECT_TRUE(text.part(other).empty());
}

}  // namespace
