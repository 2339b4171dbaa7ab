// The comment and header forms are told by a scan instead of the regex
// engine; on every line they must match and capture exactly what the
// patterns do.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/line_forms.hpp"
#include "catalogue/line_patterns.hpp"

namespace catalogue {
namespace {

// Where a capture lies in its line: offset and length, so that two captures
// are the same bytes of the line, not only equal text.
using Place = std::optional<std::pair<std::ptrdiff_t, std::size_t>>;

Place placeIn(std::string_view line, std::optional<std::string_view> capture) {
  if (!capture) return std::nullopt;
  return std::pair(capture->data() - line.data(), capture->size());
}

Place patternCapture(const RE2& pattern, std::string_view line) {
  re2::StringPiece capture;
  if (!RE2::PartialMatch(re2::StringPiece(line.data(), line.size()), pattern, &capture))
    return std::nullopt;
  return placeIn(line, std::string_view(capture.data(), capture.size()));
}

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

TEST(LineForms, CommentAndHeaderAsThePatternsSayOnEveryLine) {
  for (const std::string_view line : kLines) {
    EXPECT_EQ(placeIn(line, commentText(line)), patternCapture(commentPattern(), line))
        << "comment: \"" << line << '"';
    EXPECT_EQ(placeIn(line, headerName(line)), patternCapture(headerPattern(), line))
        << "header: \"" << line << '"';
  }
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
