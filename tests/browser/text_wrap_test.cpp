/*
 * Pins how wrap splits text into words at white space and joins them again with single spaces or
 * line breaks, counting bytes against the limit.
 */
#include "browser/text_wrap.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WrapCase {
  const char* label;
  std::string text;
  int limit;
  std::string want;
};

// The expected results follow one rule: a word goes on a new line when its bytes plus one exceed
// what is left of the current line, even if that line is empty. With limit 3, "abc" needs 4 and
// leaves an empty line before it. With limit 4, "ab" needs 3 and stays, "c" needs 2 of the 2 left
// and stays, and "d" breaks. Text of white space only is the exception to trimming and comes back
// as it was.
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
      {"vertical tab and form feed split", "one\vtwo\fthree", 80, "one two three"},
      {"the separator controls do not split", "one\x1ctwo\x1fthree", 80, "one\x1ctwo\x1fthree"},
      {"next line splits", "one\u0085two", 80, "one two"},
      {"no-break space splits", "one\u00a0two", 80, "one two"},
      {"ideographic space splits", "one\u3000two", 80, "one two"},
      {"a line that just fits stays", "ab cd", 6, "ab cd"},
      {"a line one byte too long breaks", "ab cd", 4, "ab\ncd"},
      {"a double space inside a fitting line collapses", "a  b", 80, "a b"},
      {"a fitting line with a tab is joined by a space", "a\tb", 80, "a b"},
      {"a trailing space goes", "a b ", 80, "a b"},
      {"a long word is never cut", "ab abcdefg cd", 4, "ab\nabcdefg\ncd"},
      {"joined words may fill a line to exactly limit bytes", "ab c d", 4, "ab c\nd"},
      {"lengths are bytes, not cells", "\u00e9 \u00e9", 4, "\u00e9\n\u00e9"},
      {"escape sequences count with their bytes", "\x1b[1ma\x1b[0m b", 10, "\x1b[1ma\x1b[0m\nb"},
      {"a limit below one breaks before every word", "a b", 0, "\na\nb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(browser::wrap(c.text, c.limit), c.want) << c.label;
  }
}

}  // namespace
