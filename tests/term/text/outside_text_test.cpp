#include "term/text/outside_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = term::OutsideToken::Kind;

struct Expected {
  Kind kind;
  std::string bytes;
  bool operator==(const Expected&) const = default;
};

std::vector<Expected> tokens(std::string_view text) {
  std::vector<Expected> out;
  term::OutsideTextReader reader(text);
  for (term::OutsideToken t; reader.next(t);) out.push_back({t.kind, std::string(t.bytes)});
  return out;
}

// The filter's tests show what each kind of byte becomes; these show where the
// tokens begin and end.
TEST(OutsideText, TextRunsColourAndEachOtherThingApart) {
  EXPECT_EQ(tokens(""), std::vector<Expected>{});
  EXPECT_EQ(tokens("a\tb\r\nc é\n"), (std::vector<Expected>{{Kind::Text, "a\tb\r\nc é\n"}}));
  EXPECT_EQ(tokens("ab\x1b[1;31mc\x1b[m"), (std::vector<Expected>{{Kind::Text, "ab"},
                                                                  {Kind::Sgr, "\x1b[1;31m"},
                                                                  {Kind::Text, "c"},
                                                                  {Kind::Sgr, "\x1b[m"}}));
  EXPECT_EQ(tokens("a\x1b]0;t\a\x1b[2J\r\x01\u202Eb"),
            (std::vector<Expected>{{Kind::Text, "a"},
                                   {Kind::Other, "\x1b]0;t\a"},
                                   {Kind::Other, "\x1b[2J"},
                                   {Kind::Other, "\r"},
                                   {Kind::Other, "\x01"},
                                   {Kind::Other, "\u202E"},
                                   {Kind::Text, "b"}}));
  // A C1 introducer takes its sequence; an invalid byte is one token.
  EXPECT_EQ(tokens("\x9b"
                   "31mx\xff"),
            (std::vector<Expected>{{Kind::Other,
                                    "\x9b"
                                    "31m"},
                                   {Kind::Text, "x"},
                                   {Kind::Other, "\xff"}}));
  term::OutsideTextReader reader("\x1b[1;31m");
  term::OutsideToken t;
  ASSERT_TRUE(reader.next(t));
  EXPECT_EQ(t.sgrParameters(), "1;31");
}

}  // namespace
