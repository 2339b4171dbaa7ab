#include "term/text/shown_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownText, TabsControlsAndLineEnds) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"a\tb\r\nc", "a    b\nc"},
      // A CR before a CR LF is a lone one: it shows, and only the pair's CR goes.
      {"a\r\r\nb", "a\xEF\xBF\xBD\nb"},
      // A stray ESC (a recipe comment may carry one) shows instead of pairing
      // up with whatever is drawn after it.
      {"ab\x1b", "ab\xEF\xBF\xBD"},
      {"x\x1b]0;never ended", "x\xEF\xBF\xBD"},
      {"\x1b[1mkept\x1b[0m", "\x1b[1mkept\x1b[0m"},
      // Characters from U+00A0 on stay; the C1 controls below it and bytes
      // that are not UTF-8 do not.
      {"\u00a0\u00e9\u2190 \U0001F600", "\u00a0\u00e9\u2190 \U0001F600"},
      {"a\u0085b",
       "a\xEF\xBF\xBD"
       "b"},
      {"a\xc3", "a\xEF\xBF\xBD"},
      {"a\x7f", "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(term::shownText(c.text), c.expected) << c.text;
}

TEST(ShownText, PrintableAsciiIsShownAsIs) {
  EXPECT_TRUE(term::shownAsIs("recipe-name_01 ~"));
  EXPECT_TRUE(term::shownAsIs(""));
  for (const char* text : {"a\tb", "\x1b[1m", "caf\xc3\xa9", "a\x7f"})
    EXPECT_FALSE(term::shownAsIs(text)) << text;
}

}  // namespace
