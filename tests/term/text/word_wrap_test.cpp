#include "term/text/word_wrap.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WordWrap, PlainText) {
  struct Case {
    std::string text;
    int cells;
    std::string expected;
  } cases[] = {
      {"", 5, ""},
      {"hello world", 0, "hello world"},
      {"hello world", 11, "hello world"},
      {"hello world", 8, "hello\nworld"},
      {"one two three", 7, "one two\nthree"},
      {"a  b", 3, "a\nb"},  // spaces at a break are dropped
      {"keep\nbreaks here", 6, "keep\nbreaks\nhere"},
      {"abcdefghij", 4, "abcd\nefgh\nij"},  // long word cut at the limit
      {"ab abcdefgh", 4, "ab\nabcd\nefgh"},
      {"trail  ", 7, "trail  "},  // trailing spaces stay when they fit
      {"trail   ", 7, "trail"},
      {"  lead", 6, "  lead"},
      {"  leading", 6, "leadin\ng"},
      {"漢字漢字", 5, "漢字\n漢字"},  // a wide character never straddles the limit
  };
  for (const auto& c : cases) EXPECT_EQ(term::wordWrap(c.text, c.cells), c.expected) << c.text;
}

TEST(WordWrap, HyphenEndsItsWord) {
  struct Case {
    std::string text;
    int cells;
    std::string expected;
  } cases[] = {
      {"well-known", 6, "well-\nknown"},
      {"well-known", 5, "well-\nknown"},
      {"well-known", 4, "well\n-\nknow\nn"},  // the hyphen does not fit beside its word
      {"a well-known", 7, "a well-\nknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(term::wordWrap(c.text, c.cells), c.expected) << c.text;
}

TEST(WordWrap, StyledSpacesAreOrdinaryCharacters) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      // Underlined, reverse and background spaces do not break; the run is
      // closed before the break and reopened after it.
      {"\x1b[4mab cd\x1b[0m", "\x1b[4mab c\x1b[0m\n\x1b[4md\x1b[0m"},
      {"\x1b[7mab cd\x1b[0m", "\x1b[7mab c\x1b[0m\n\x1b[7md\x1b[0m"},
      {"\x1b[44mab cd\x1b[0m", "\x1b[44mab c\x1b[0m\n\x1b[44md\x1b[0m"},
      // Colour 4 of the 256 is not underline.
      {"\x1b[38;5;4mab cd\x1b[0m", "\x1b[38;5;4mab\x1b[0m\n\x1b[38;5;4mcd\x1b[0m"},
      // Read as the screen reads them: an underline colour is no underline,
      // a background out of range no background.
      {"\x1b[58;5;4mab cd\x1b[0m", "\x1b[58;5;4mab\x1b[0m\n\x1b[58;5;4mcd\x1b[0m"},
      {"\x1b[48;5;300mab cd\x1b[0m", "\x1b[48;5;300mab\x1b[0m\n\x1b[48;5;300mcd\x1b[0m"},
  };
  for (const auto& c : cases) EXPECT_EQ(term::wordWrap(c.text, 4), c.expected) << c.text;
  // Plain text drawn underlined wraps as if its spaces were: only hyphens and
  // the width break it.
  EXPECT_EQ(term::wordWrap("ab cd-ef gh", 4, false), "ab c\nd-\nef g\nh");
}

TEST(WordWrap, EscapeSequencesAreKeptAndTakeNoCells) {
  struct Case {
    std::string text;
    int cells;
    std::string expected;
  } cases[] = {
      {"\x1b[1001zab\x1b[1001z cd", 5, "\x1b[1001zab\x1b[1001z cd"},
      {"\x1b[1001zab\x1b[1001z cd", 3, "\x1b[1001zab\x1b[1001z\ncd"},
      // Escapes between dropped spaces survive on the next line.
      {"ab \x1b[1002z cd\x1b[1002z", 3, "ab\n\x1b[1002zcd\x1b[1002z"},
      // Per-character runs cut after the limit: each line keeps whole runs.
      {"\x1b[4ma\x1b[0m\x1b[4mb\x1b[0m\x1b[4mc\x1b[0m", 2,
       "\x1b[4ma\x1b[0m\x1b[4mb\x1b[0m\n\x1b[4mc\x1b[0m"},
  };
  for (const auto& c : cases) EXPECT_EQ(term::wordWrap(c.text, c.cells), c.expected) << c.text;
}

}  // namespace
