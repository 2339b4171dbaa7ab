// The word-wrapper for runs, by rule set. Texts are read into runs as the
// program reads them (colour as pens, a mark where a sequence stood), each
// line wrapped, and the pieces written back as text: lines joined by LF.
#include "term/text/run_wrap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/screen/styled_lines.hpp"
#include "tests/fixtures/filler_text.hpp"

namespace {

using term::WrapRules;

using fixtures::rep;
using fixtures::words;

// The wrapped lines of every line of `text`.
std::vector<std::vector<term::StyledRun>> wrapStyled(std::string_view text, int limit,
                                                     WrapRules rules, bool spacesBreak = true) {
  std::vector<std::vector<term::StyledRun>> out;
  // Wrapping happens inside the callback, once per line of the text, because a wrapped piece names
  // its run only by index and that index means something only beside this line's runs.
  term::readStyledText(text, [&](std::span<const term::StyledRun> runs, bool lineFeedAfter) {
    std::vector<term::WrapRun> wrapping;
    // One entry goes in per run and in the same order, so p.run below picks the right text and
    // pen. With spacesBreak false the spaces of every run hold; otherwise only those whose pen
    // makes a space visible.
    for (const term::StyledRun& r : runs)
      wrapping.push_back({.text = r.text,
                          .marked = r.afterSgr,
                          .spacesHold = !spacesBreak || term::spacesShow(r.pen)});
    // Whether a line feed follows changes the result: under the Code rules "ab   " at the end of
    // the text loses its spaces, while the two in "a  \n" stay.
    for (const term::WrappedLine& l : term::wrapRuns(wrapping, limit, rules, lineFeedAfter)) {
      // The entry is made before the pieces are read, so a wrapped line without pieces still
      // counts as a line.
      std::vector<term::StyledRun>& line = out.emplace_back();
      // Pieces are half-open byte ranges within a run. Each takes the pen of its run, so a run cut
      // by a break has the same pen on both lines.
      for (const term::WrapPiece& p : l)
        line.push_back({runs[p.run].text.substr(p.begin, p.end - p.begin), runs[p.run].pen});
    }
  });
  return out;
}

std::string byteLines(std::span<const term::WrapRun> runs, int limit);

// Pens are lost here, so tests that care about them call wrapStyled. The Bytes rules ignore
// spacesBreak. With it false, "ab cd-ef gh" at 4 is two words, "ab cd-" and "ef gh"; both are too
// long and are cut after four cells, giving "ab c", "d-", "ef g" and "h".
std::string wrapText(std::string_view text, int limit, WrapRules rules, bool spacesBreak = true) {
  // The byte rules wrap plain text (descriptions, help lines): one run.
  if (rules == WrapRules::Bytes) {
    // The text skips readStyledText, so its line feeds reach the wrapper inside the run. That is
    // how "one\ntwo" can come out as "one two".
    const term::WrapRun run{.text = text};
    return byteLines({&run, 1}, limit);
  }
  std::string out;
  bool first = true;
  for (const auto& line : wrapStyled(text, limit, rules, spacesBreak)) {
    // The LF goes in ahead of the line's text, so on an empty line the CR check below meets this
    // LF and not the end of the line before.
    if (!first) out += '\n';
    first = false;
    for (const term::StyledRun& r : line) out += r.text;
    // The CR of a CR LF is no part of the line.
    if (rules == WrapRules::Code && !out.empty() && out.back() == '\r') out.pop_back();
  }
  return out;
}

struct Case {
  const char* name;
  std::string text;
  // Columns under the Code and Cells rules, bytes under the Bytes rules. Code counts white space
  // in bytes, though: 37 letters, a 3-byte ideographic space and 39 letters make 79 and break at
  // 78.
  int limit;
  // An empty string here cannot tell no line at all from a single empty one.
  std::string want;
};

// A break drops the white space it falls on, and a hyphen must itself fit: 73 letters, a space and
// "rpm-" fill 78 columns, so the "o" moves down. Trailing space before a line feed goes as a whole
// once it passes the limit: 76 letters, two spaces and the CR make 79, and both spaces are
// dropped.
TEST(RunWrap, CodeRules) {
  const std::string path = "/" + rep("p", 99);
  // Visible text of 38 + 1 + 39 columns fills the limit of 78 exactly, so the "colour takes no
  // room" row would break if any byte of these sequences were counted.
  const std::string red = "\x1b[1;31m";
  const std::string reset = "\x1b[0m";
  const std::string wide = "\xe6\xbc\xa2";  // two columns
  const std::string fffd = "\xef\xbf\xbd";
  const Case cases[] = {
      {"empty", "", 78, ""},
      {"short line with indent", "    echo hi\n", 78, "    echo hi\n"},
      {"100 columns of short words", words(20), 78, words(15) + "\n" + words(5)},
      {"exactly 78 columns stays", rep("x", 38) + " " + rep("y", 39), 78,
       rep("x", 38) + " " + rep("y", 39)},
      {"79 columns breaks, space dropped", rep("x", 38) + " " + rep("y", 40), 78,
       rep("x", 38) + "\n" + rep("y", 40)},
      {"breaks after the hyphen", rep("a", 70) + " rpm-ostree", 78, rep("a", 70) + " rpm-\nostree"},
      {"the hyphen takes a column", rep("a", 73) + " rpm-o", 78, rep("a", 73) + " rpm-\no"},
      {"hyphen at 77 leaves room", rep("a", 72) + " rpm-o", 78, rep("a", 72) + " rpm-o"},
      {"a long word stays whole on its own line", "see " + path + " end", 78,
       "see\n" + path + "\nend"},
      {"colour takes no room", red + rep("x", 38) + reset + " " + rep("y", 39) + reset, 78,
       rep("x", 38) + " " + rep("y", 39)},
      {"colour across a break", red + rep("x", 38) + reset + " " + rep("y", 40) + reset, 78,
       rep("x", 38) + "\n" + rep("y", 40)},
      {"a sequence keeps the white space before it", rep("x", 77) + "   " + reset + "\nz", 78,
       rep("x", 77) + "   \nz"},
      {"wide characters fill 78", "a " + rep(wide, 38), 78, "a " + rep(wide, 38)},
      {"wide characters past 78", "ab " + rep(wide, 38), 78, "ab\n" + rep(wide, 38)},
      {"a tab counts one column", rep("x", 38) + "\t" + rep("y", 39), 78,
       rep("x", 38) + "\t" + rep("y", 39)},
      {"white space counts bytes", rep("x", 37) + "\xe3\x80\x80" + rep("y", 39), 78,
       rep("x", 37) + "\n" + rep("y", 39)},
      {"CR LF is a line end", "abc\r\ndef\r\n", 78, "abc\ndef\n"},
      {"line feeds and trailing space before them kept", "a  \n\nb", 78, "a  \n\nb"},
      {"the CR of CR LF counts as trailing white space", rep("x", 76) + "  \r\nz", 78,
       rep("x", 76) + "\nz"},
      {"trailing space past the edge dropped at a line feed", rep("x", 77) + "   \nz", 78,
       rep("x", 77) + "\nz"},
      {"trailing space at the end dropped", "ab   ", 78, "ab"},
      {"invalid bytes are one U+FFFD each", "a\xff b\xc3", 78, "a" + fffd + " b" + fffd},
      {"a replaced control takes the cell its U+FFFD does", rep("x", 38) + "\x01 " + rep("y", 39),
       78, rep("x", 38) + fffd + "\n" + rep("y", 39)},
      {"a replaced sequence is one cell, not its length",
       "\x1b]8;;http://example.com/\x1b\\" + rep("x", 37) + " " + rep("y", 39), 78,
       fffd + rep("x", 37) + " " + rep("y", 39)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wrapText(c.text, c.limit, WrapRules::Code), c.want) << c.name;
}

// Unlike the Code rules, these cut a word longer than the limit. Trailing spaces stay or go
// together: "trail" with three spaces is 8 cells, so at 7 all three are dropped, not just one. A
// held space is part of its word, so an underlined "ab cd" is one word of 5 cells and is cut after
// the fourth.
TEST(RunWrap, CellRules) {
  const Case cases[] = {
      {"empty", "", 5, ""},
      {"a limit below one leaves the line", "hello world", 0, "hello world"},
      {"fits", "hello world", 11, "hello world"},
      {"breaks at a space", "hello world", 8, "hello\nworld"},
      {"fills greedily", "one two three", 7, "one two\nthree"},
      {"spaces at a break are dropped", "a  b", 3, "a\nb"},
      {"lines are wrapped one by one", "keep\nbreaks here", 6, "keep\nbreaks\nhere"},
      {"a long word is cut at the limit", "abcdefghij", 4, "abcd\nefgh\nij"},
      {"a long word after a short one", "ab abcdefgh", 4, "ab\nabcd\nefgh"},
      {"trailing spaces stay when they fit", "trail  ", 7, "trail  "},
      {"trailing spaces go when they do not", "trail   ", 7, "trail"},
      {"leading spaces stay", "  lead", 6, "  lead"},
      {"leading spaces go with a long word", "  leading", 6, "leadin\ng"},
      {"a wide character never straddles the limit", "漢字漢字", 5, "漢字\n漢字"},
      {"a hyphen ends its word", "well-known", 6, "well-\nknown"},
      {"the hyphen fills the line", "well-known", 5, "well-\nknown"},
      {"the hyphen does not fit beside its word", "well-known", 4, "well\n-\nknow\nn"},
      {"after a space", "a well-known", 7, "a well-\nknown"},
      // Underlined, reverse and background spaces do not break.
      {"underline holds spaces", "\x1b[4mab cd\x1b[0m", 4, "ab c\nd"},
      {"reverse holds spaces", "\x1b[7mab cd\x1b[0m", 4, "ab c\nd"},
      {"background holds spaces", "\x1b[44mab cd\x1b[0m", 4, "ab c\nd"},
      {"colour 4 of the 256 is no underline", "\x1b[38;5;4mab cd\x1b[0m", 4, "ab\ncd"},
      {"an underline colour is no underline", "\x1b[58;5;4mab cd\x1b[0m", 4, "ab\ncd"},
      {"a background out of range is none", "\x1b[48;5;300mab cd\x1b[0m", 4, "ab\ncd"},
      {"sequences take no cells", "\x1b[1mab\x1b[0m cd", 5, "ab cd"},
      {"per-character runs cut after the limit", "\x1b[4ma\x1b[0m\x1b[4mb\x1b[0m\x1b[4mc\x1b[0m", 2,
       "ab\nc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wrapText(c.text, c.limit, WrapRules::Cells), c.want) << c.name;
  // Text drawn underlined wraps as if its spaces were: only hyphens and the
  // width break it.
  EXPECT_EQ(wrapText("ab cd-ef gh", 4, WrapRules::Cells, false), "ab c\nd-\nef g\nh");
}

// Goes through wrapStyled because the table above compares text alone and would pass even if the
// second line lost its underline.
TEST(RunWrap, CellRulesCarryThePenOverABreak) {
  const auto lines = wrapStyled("\x1b[4mab cd\x1b[0m", 4, WrapRules::Cells);
  // Must stop the test on failure, since lines[1] is read next.
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[1].front().text, "d");
  EXPECT_EQ(lines[1].front().pen, (term::Pen{term::kUnderline, {}, {}}));
}

// The rows fit this count: a word needs its bytes plus one for a separator, even at the start of a
// line, but the first word then uses up only its own bytes. So "abc" needs 4 of 3 and moves down,
// leaving an empty line, while in "a b" the "a" leaves 2, just what "b" needs.
TEST(RunWrap, ByteRules) {
  const Case cases[] = {
      {"two one-letter words fill a 3-byte line", "a b", 3, "a b"},
      {"a first word of limit bytes leaves an empty first line", "abc", 3, "\nabc"},
      {"no words, no line", "   ", 3, ""},
      {"white space only, mixed", " \t\n ", 10, ""},
      {"line breaks are white space too", "one\ntwo\r\nthree", 80, "one two three"},
      {"the separator controls do not split", "one\x1ctwo\x1fthree", 80, "one\x1ctwo\x1fthree"},
      {"a double space inside a fitting line collapses", "a  b", 80, "a b"},
      {"a fitting line with a tab is joined by a space", "a\tb", 80, "a b"},
      {"a trailing space goes", "a b ", 80, "a b"},
      {"double space and tab collapse", "one  two\tthree", 80, "one two three"},
      {"ends are trimmed", "  one two  ", 80, "one two"},
      {"vertical tab and form feed split", "one\vtwo\fthree", 80, "one two three"},
      {"next line splits", "one\u0085two", 80, "one two"},
      {"no-break space splits", "one\u00a0two", 80, "one two"},
      {"ideographic space splits", "one\u3000two", 80, "one two"},
      {"a line that just fits stays", "ab cd", 6, "ab cd"},
      {"a line one byte too long breaks", "ab cd", 4, "ab\ncd"},
      {"a long word is never cut", "ab abcdefg cd", 4, "ab\nabcdefg\ncd"},
      {"joined words may fill a line to exactly limit bytes", "ab c d", 4, "ab c\nd"},
      {"lengths are bytes, not cells", "\u00e9 \u00e9", 4, "\u00e9\n\u00e9"},
      {"a limit below one breaks before every word", "a b", 0, "\na\nb"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wrapText(c.text, c.limit, WrapRules::Bytes), c.want) << c.name;
}

// The words of each line of a Bytes wrap, joined by one space.
std::string byteLines(std::span<const term::WrapRun> runs, int limit) {
  std::string out;
  // A flag is needed because out can still be empty when the second line comes: "abc" at 3 must
  // give "\nabc", and a test for an empty string would lose that LF.
  bool first = true;
  for (const term::WrappedLine& l : term::wrapRuns(runs, limit, WrapRules::Bytes)) {
    if (!first) out += '\n';
    first = false;
    for (std::size_t i = 0; i < l.size(); ++i) {
      // The pieces hold words without the white space between them, so a tab, a double space or
      // the edge of a run all come out as one space.
      if (i > 0) out += ' ';
      out += runs[l[i].run].text.substr(l[i].begin, l[i].end - l[i].begin);
    }
  }
  return out;
}

// Builds its runs by hand, as wrapText can pass only a single run with no bytes around it. The
// counts never show in the output; they only use up room.
TEST(RunWrap, ByteRulesCountTheBytesSentAroundARun) {
  struct RunCase {
    const char* name;
    // bytesBefore weighs on the run's first word and bytesAfter on its last. At 20, "Selected:"
    // leaves 11; "ab" needs 7 + 2 + 1 = 10 and fits, leaving 1, so "cd" with its 4 bytes after it
    // moves down.
    std::vector<term::WrapRun> runs;
    int limit;
    std::string want;
  } cases[] = {
      {"the sequences around a word count with it",
       {{.text = "a", .bytesBefore = 4, .bytesAfter = 4}, {.text = " b"}},
       10,
       "a\nb"},
      {"before the first word, after the last",
       {{.text = "Selected:"}, {.text = "ab cd", .bytesBefore = 7, .bytesAfter = 4}},
       20,
       "Selected: ab\ncd"},
      {"a run's end ends a word", {{.text = "ab"}, {.text = "cd"}}, 80, "ab cd"},
      {"a run without words is sent its sequences all the same",
       {{.text = "Selected:"}, {.text = "", .bytesBefore = 7, .bytesAfter = 4}},
       20,
       "Selected:\n"},
  };
  for (const RunCase& c : cases) EXPECT_EQ(byteLines(c.runs, c.limit), c.want) << c.name;
}

}  // namespace
