/*
 * Checks how text from outside is split into tokens and how its controls are made harmless to the
 * layout. OutsideTextReader yields runs of plain text, colour sequences and other items as
 * separate tokens whose bytes together give the input. filterControls turns a whole string into
 * one where text and colour stay and each other item becomes U+FFFD. The last test ties this to
 * displayWidth, so that the filtered string measures as many cells as it shows.
 */
#include "term/text/outside_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/text/width.hpp"

namespace {

using Kind = term::OutsideToken::Kind;

struct Expected {
  Kind kind;
  std::string bytes;
  // Lets EXPECT_EQ compare whole vectors, so a missing, extra or misplaced token fails as well as
  // a wrong one.
  bool operator==(const Expected&) const = default;
};

// One token object is filled again by each call to next, so its kind and bytes are copied out
// before the loop goes on. next returns false once the text is used up.
std::vector<Expected> tokens(std::string_view text) {
  std::vector<Expected> out;
  term::OutsideTextReader reader(text);
  for (term::OutsideToken t; reader.next(t);) out.push_back({t.kind, std::string(t.bytes)});
  return out;
}

// The filter's tests show what each kind of byte becomes; these show where the
// tokens begin and end.
TEST(OutsideText, TextRunsColourAndEachOtherThingApart) {
  // Empty input gives no token at all, not an empty Text token.
  EXPECT_EQ(tokens(""), std::vector<Expected>{});
  // Tabs, line feeds and CR LF don't split a run; a CR without its line feed does, as the input
  // with \r\x01 shows.
  EXPECT_EQ(tokens("a\tb\r\nc é\n"), (std::vector<Expected>{{Kind::Text, "a\tb\r\nc é\n"}}));
  // An SGR sequence without parameters is still a token of its own.
  EXPECT_EQ(tokens("ab\x1b[1;31mc\x1b[m"), (std::vector<Expected>{{Kind::Text, "ab"},
                                                                  {Kind::Sgr, "\x1b[1;31m"},
                                                                  {Kind::Text, "c"},
                                                                  {Kind::Sgr, "\x1b[m"}}));
  // Neighbouring Other items are not merged: five in a row give five tokens, which is what lets a
  // filter put one mark for each.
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
  // Of the 7 bytes ESC [ 1 ; 3 1 m, the introducer and the final byte are left out and 4 remain.
  EXPECT_EQ(t.sgrParameters(), "1;31");
}

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

struct Case {
  const char* what;
  std::string in;
  std::string out;
};

// Only SGR introduced by ESC [ passes; the same colour behind a C1 CSI is replaced, as are a
// sequence with a private parameter and one of 300 digits, though both end in "m". What breaks a
// sequence is judged by itself: after an unfinished OSC a line feed stays, but CAN gets a second
// U+FFFD.
TEST(FilterControls, KeepsColourAndReplacesEverythingElseOncePerSequence) {
  // Inputs holding a NUL are built with an explicit length, because a string made from a bare
  // pointer would end at the NUL. The "b" after \x7f is added separately, as it would otherwise be
  // read as another hex digit.
  const Case cases[] = {
      {"plain text, tabs and line feeds stay", "a\tb\nc é 日", "a\tb\nc é 日"},
      {"colour stays", "\x1b[1;38;5;4mx\x1b[0m\x1b[m\x1b[38:2::1:2:3my",
       "\x1b[1;38;5;4mx\x1b[0m\x1b[m\x1b[38:2::1:2:3my"},
      {"clipboard write with BEL", "a\x1b]52;c;aGk=\ab", "a" + R + "b"},
      {"window title with ST", "a\x1b]0;pwned\x1b\\b", "a" + R + "b"},
      {"unterminated OSC ends at the line feed", "a\x1b]0;t\nb", "a" + R + "\nb"},
      {"DCS, SOS, PM, APC", "\x1bPq#0\x1b\\\x1bXs\x1b\\\x1b^p\x1b\\\x1b_a\x1b\\.",
       R + R + R + R + "."},
      {"terminal reset",
       "a\x1b"
       "cb",
       "a" + R + "b"},
      {"cursor moves and erasing", "\x1b[2J\x1b[H\x1b[10;5Hx\x1b[3A", R + R + R + "x" + R},
      {"mode changes", "\x1b[?1049h\x1b[?25l\x1b=x", R + R + R + "x"},
      {"character set and alignment test", "\x1b(0\x1b#8x", R + R + "x"},
      {"private CSI ending in m is not colour", "\x1b[>4;2m\x1b[?5m", R + R},
      {"zone marker is not colour", "\x1b[12zx", R + "x"},
      {"broken CSI ends before the stray byte", "\x1b[3\xc3\xa9", R + "\xc3\xa9"},
      {"lone ESC at the end", "a\x1b", "a" + R},
      {"ESC before ESC", "\x1b\x1b[31m", R + "\x1b[31m"},
      {"C0 controls", std::string("a\x01\x07\x08\x0b\x0c\x7f", 7) + "b",
       "a" + R + R + R + R + R + R + "b"},
      {"NUL", std::string("a\0b", 3), "a" + R + "b"},
      {"CR LF stays, a lone CR does not", "a\r\nb\rc\r", "a\r\nb" + R + "c" + R},
      {"C1 characters",
       "a\xc2\x85\xc2\x8d"
       "b",
       "a" + R + R + "b"},
      {"C1 CSI as a character takes its sequence",
       "a\xc2\x9b"
       "2Jb",
       "a" + R + "b"},
      {"C1 CSI as a raw byte takes its sequence",
       "a\x9b"
       "1;31mb",
       "a" + R + "b"},
      {"C1 colour is not kept",
       "\xc2\x9b"
       "31mx",
       R + "x"},
      {"OSC broken off by CAN", "a\x1b]0;t\x18z", "a" + R + R + "z"},
      {"0x9C inside a character is no ST", "\x1b]0;\xe2\x9c\x9c\az", R + "z"},
      {"C1 OSC as a raw byte takes its string",
       "a\x9d"
       "0;t\x07"
       "b",
       "a" + R + "b"},
      {"raw C1 bytes",
       "a\x85\x8d"
       "b",
       "a" + R + R + "b"},
      {"other invalid UTF-8, one per byte", "a\xff\xc3(", "a" + R + R + "("},
      {"an overlong colour sequence", "\x1b[" + std::string(300, '1') + "mx", R + "x"},
      {"bidirectional formatting, each", "a\u202Eb\u2066c\u2069\u200E\u200F\u061C\u202A\u202Cd",
       "a" + R + "b" + R + "c" + R + R + R + R + R + R + "d"},
      {"neighbours of the bidirectional controls stay", "\u200D\u2060\u2065\u202F\u061B",
       "\u200D\u2060\u2065\u202F\u061B"},
  };
  // The label is printed on failure, since the strings hold control bytes that are hard to tell
  // apart.
  for (const auto& c : cases) EXPECT_EQ(term::filterControls(c.in), c.out) << c.what;
}

TEST(FilterControls, WhatIsDrawnIsWhatIsMeasured) {
  // Each replaced sequence takes exactly the one cell its U+FFFD shows in.
  const std::string in = "\x1b]0;t\a\x1b[31mab\x01\x1b[0m\x9b";
  // The OSC, \x01 and the unfinished C1 CSI take one cell each and "ab" takes two, which makes 5;
  // the two colour sequences stay in the string but count as zero.
  EXPECT_EQ(term::displayWidth(term::filterControls(in)), 5);
}

}  // namespace
