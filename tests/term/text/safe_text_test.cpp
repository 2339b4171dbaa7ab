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

}  // namespace
