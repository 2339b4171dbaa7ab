// The group, comment and header forms are told by a scan instead of the
// regex engine; on every line they must match and capture exactly what the
// patterns do.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/line_forms.hpp"
#include "tests/fixtures/line_patterns.hpp"

namespace catalogue {
namespace {

using fixtures::commentPattern;
using fixtures::groupPattern;
using fixtures::headerPattern;
using fixtures::patternCapture;
using fixtures::placeIn;

void expectScansAsPatterns(std::string_view line) {
  const auto shown = [&] { return testing::PrintToString(std::string(line)); };
  EXPECT_EQ(placeIn(line, groupName(line)), patternCapture(groupPattern(), line))
      << "group: " << shown();
  EXPECT_EQ(placeIn(line, commentText(line)), patternCapture(commentPattern(), line))
      << "comment: " << shown();
  EXPECT_EQ(placeIn(line, headerName(line)), patternCapture(headerPattern(), line))
      << "header: " << shown();
}

// Calls `each` with every line made of one choice from each slot, in order.
void forEachLine(const std::vector<std::vector<std::string_view>>& slots,
                 const std::function<void(std::string_view)>& each) {
  std::string line;
  const std::function<void(std::size_t)> fill = [&](std::size_t slot) {
    if (slot == slots.size()) {
      each(line);
      return;
    }
    const std::size_t kept = line.size();
    for (const std::string_view choice : slots[slot]) {
      line.append(choice);
      fill(slot + 1);
      line.resize(kept);
    }
  };
  fill(0);
}

using namespace std::string_view_literals;

// White space the patterns' \s takes and white space it does not (vertical
// tab, NEL, no-break space in Latin-1 and in UTF-8), and bytes of no text.
const std::vector<std::string_view> kLeads = {"",     " ",        "\t\f\r", "\v",  "\x85",
                                              "\xA0", "\xC2\xA0", "x",      "\0"sv};

// Lines near the edges of both forms: the white space the patterns' \s takes
// and the white space it does not (vertical tab, NEL, no-break space), name
// characters and the characters just outside their ranges, colons in and out
// of place.
const std::string_view kLines[] = {
    "# note",
    "#",
    "#   ",
    "##  Note",
    " \t\f\r# spaced",
    "#\t\f\rtext",
    "#\vtext",
    "\v# vertical tab",
    "\x85# NEL",
    "\xC2\xA0# no-break space",
    "x # not first",
    "#!/usr/bin/env bash",
    "foo:",
    "foo: dep # comment",
    "foo :",
    "foo \t\f\r: x",
    " \tfoo:",
    "Build_2-x:",
    "-:",
    "_:",
    "foo-:",
    "foo::",
    "name := value",
    "x:=1",
    "foo",
    ":",
    " :",
    "",
    "foo bar:",
    "foo\v:",
    "foo\xC2\xA0:",
    "caf\xC3\xA9:",
    "\xC3\xA9t\xC3\xA9:",
    "foo.bar:",
    "foo/bar:",
    "foo@:",
    "@foo:",
    "[foo]:",
    "`:",
    "{:",
    "Z:",
    "z:",
    "9:",
    "install-app NAME:",
    "a:b",
    "#foo:",
    "foo:#",
};

TEST(LineForms, ScansAsThePatternsSayOnListedLines) {
  for (const std::string_view line : kLines) expectScansAsPatterns(line);
}

// Group lines and the lines next to them: either quote at either end or a
// quote missing, an empty name, a quote, white space, "]", a line feed, NUL
// and high bytes in the name, ")" or "]" missing, something after the "]".
TEST(LineForms, ScansAsThePatternsSayOnGeneratedGroupLines) {
  forEachLine({kLeads,
               {"[group(", "[group (", "[Group(", "[group", "group(", "[[group("},
               {"\"", "'", "", "`"},
               {"", "apps", "my apps", " ", "]", "\r", "\0"sv, "\xE9\xFF", "a\"b", "a'b"},
               {"\"", "'", ""},
               {")]", ")", "]", ") ]", ")] # note", ")]x", ")]]", ")]\0"sv}},
              expectScansAsPatterns);
}

// Comments and headers: name characters and the bytes next to their ranges,
// white space around the colon, ":=" and "::", text after the form.
TEST(LineForms, ScansAsThePatternsSayOnGeneratedCommentAndHeaderLines) {
  forEachLine({kLeads,
               {"#", "##", "foo", "Build_2-x", "-", "@foo", "caf\xC3\xA9", "a.b", "[", "`{", ""},
               {"", " ", "\t\f\r", "\v", "\xA0"},
               {":", "::", ":=", "=", "#", "", "\0"sv},
               {"", " x", " # y", "\xFF", " \t"}},
              expectScansAsPatterns);
}

TEST(LineForms, NameCharactersAreThoseOfThePattern) {
  const RE2 nameChar("[a-zA-Z0-9_-]", RE2::Latin1);
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    EXPECT_EQ(isNameChar(c), RE2::FullMatch(re2::StringPiece(&c, 1), nameChar)) << b;
  }
}

}  // namespace
}  // namespace catalogue
