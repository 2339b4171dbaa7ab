/*
 * Checks SGR, the escape sequence for text attributes and colours, in both directions: applySgr
 * reads parameters into a pen, and appendPenChange writes the bytes that lead from one pen to
 * another. The second test joins them by reading back what was written.
 */
#include "term/screen/sgr.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using term::Color;
using term::Pen;

TEST(Sgr, ParametersSetThePen) {
  // The start pen matters for rows that clear something: "22;39" from a plain pen would pass
  // without doing anything.
  struct Case {
    const char* params;
    Pen start;
    Pen want;
  };
  const Pen boldRed{term::kBold, Color::index(1), {}};
  const Case cases[] = {
      {"", boldRed, {}},
      {"0", boldRed, {}},
      {"1;35", {}, {term::kBold, Color::index(5), {}}},
      {"3;4;38;5;145", {}, {term::kItalic | term::kUnderline, Color::index(145), {}}},
      {"38:5:145", {}, {0, Color::index(145), {}}},
      {"38;2;250;235;215", {}, {0, Color::rgb(250, 235, 215), {}}},
      {"38:2::250:235:215", {}, {0, Color::rgb(250, 235, 215), {}}},
      {"91;104", {}, {0, Color::index(9), Color::index(12)}},
      {"4:3", {}, {term::kUnderline, {}, {}}},
      {"4:0", {term::kUnderline, {}, {}}, {}},
      {"22;39", boldRed, {}},
      {"7;27", {}, {}},
      // A colour out of range is ignored; what follows still counts.
      {"38;5;300;1", {}, {term::kBold, {}, {}}},
      // Unknown parameters are skipped.
      {"53;1", {}, {term::kBold, {}, {}}},
      // The underline colour takes its arguments along: no blink, no underline.
      {"58;5;4", {}, {}},
      {"58;2;1;5;4;1", {}, {term::kBold, {}, {}}},
      // Private bytes make it no plain SGR.
      {"?1", boldRed, boldRed},
  };
  for (const Case& c : cases) {
    Pen p = c.start;
    term::applySgr(p, c.params);
    EXPECT_EQ(p, c.want) << c.params;
  }
}

// 22 ends bold and dim together, so dropping only bold needs "22;2". Without a colour the reset
// "0;2" is shorter and wins; with colour 5 it would be "0;2;35", so the difference wins.
TEST(Sgr, ChangeIsTheShorterOfTheDifferenceAndAReset) {
  struct Case {
    Pen from, to;
    const char* want;
  };
  const Pen muted{0, Color::index(145), {}};
  const Pen selected{term::kBold, Color::index(5), {}};
  const Case cases[] = {
      {muted, muted, ""},
      {muted, selected, "\x1b[1;35m"},
      {selected, muted, "\x1b[0;38;5;145m"},
      {selected, {}, "\x1b[m"},
      {{term::kBold | term::kDim, {}, {}}, {term::kDim, {}, {}}, "\x1b[0;2m"},
      {{term::kBold | term::kDim, Color::index(5), {}},
       {term::kDim, Color::index(5), {}},
       "\x1b[22;2m"},
      {{term::kItalic | term::kUnderline | term::kReverse, Color::index(3), Color::index(4)},
       {term::kBold, {}, {}},
       "\x1b[0;1m"},
      {{}, {0, Color::rgb(1, 2, 3), Color::index(200)}, "\x1b[38;2;1;2;3;48;5;200m"},
  };
  for (const Case& c : cases) {
    std::string out;
    term::appendPenChange(out, c.from, c.to);
    EXPECT_EQ(out, c.want);
    // Whatever was chosen, reading it back gives the target.
    Pen p = c.from;
    // Cuts off the leading Esc and bracket and the final "m": "\x1b[1;35m" leaves "1;35". An empty
    // change has nothing to cut, and substr(2) would throw on it.
    if (!out.empty()) term::applySgr(p, out.substr(2, out.size() - 3));
    EXPECT_EQ(p, c.to) << out.substr(1);
  }
}

}  // namespace
