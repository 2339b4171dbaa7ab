// Line splitting across read chunks, and Unicode trimming of line text.

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>
#include <vector>

#include "catalogue/line_splitter.hpp"
#include "catalogue/unicode_trim.hpp"

namespace catalogue {
namespace {

constexpr const char* kOverLong = "<over-long>";

std::vector<std::string> split(const std::string& input, std::size_t maxLine, std::size_t chunk) {
  std::vector<std::string> lines;
  LineSplitter splitter(maxLine, [&lines](std::string_view line, bool overLong) {
    lines.emplace_back(overLong ? std::string_view(kOverLong) : line);
  });
  for (std::size_t at = 0; at < input.size(); at += chunk) {
    splitter.feed(std::string_view(input).substr(at, chunk));
  }
  splitter.finish();
  return lines;
}

struct SplitCase {
  std::string input;
  std::vector<std::string> lines;
};

// Every case is fed whole and in chunks of every smaller size, so that line
// feeds, carriage returns and over-long lines fall on chunk edges.
TEST(LineSplitter, SameLinesWhateverTheChunking) {
  const std::size_t maxLine = 5;
  const SplitCase cases[] = {
      {"", {}},
      {"a\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"\n\n", {"", ""}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\r\n", {"a\r"}},
      {"a\r", {"a\r"}},  // no line feed follows, so the carriage return stays
      {"12345\n123456\nx", {"12345", kOverLong, "x"}},
      {"1234\r\n12345\r\n", {"1234", kOverLong}},  // the carriage return counts
      {"1234567890123\nok\n", {kOverLong, "ok"}},
      {"ok\n123456", {"ok", kOverLong}},
      {"12345", {"12345"}},
  };
  for (const SplitCase& c : cases) {
    for (std::size_t chunk = 1; chunk <= std::max<std::size_t>(c.input.size(), 1); ++chunk) {
      EXPECT_EQ(split(c.input, maxLine, chunk), c.lines)
          << "input \"" << c.input << "\" in chunks of " << chunk;
    }
  }
}

// Input cut short by a bound: the line it was cut in goes as an over-long
// one, whether it was begun, already over-long or not begun at all.
TEST(LineSplitter, CutInputDropsTheLineItWasCutIn) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"a\nheader:", {"a", kOverLong}},
      {"a\n123456789", {"a", kOverLong}},
      {"a\n", {"a"}},
      {"", {}},
  };
  for (const auto& [input, expected] : cases) {
    std::vector<std::string> lines;
    LineSplitter splitter(5, [&lines](std::string_view line, bool overLong) {
      lines.emplace_back(overLong ? std::string_view(kOverLong) : line);
    });
    splitter.feed(input);
    splitter.cut();
    splitter.finish();
    EXPECT_EQ(lines, expected) << input;
  }
}

TEST(UnicodeTrim, StripsUnicodeWhiteSpaceOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"  \t a b \t ", "a b"},
      {"\v\f\r\n x \x1c", "x \x1c"},                               // U+001C is not white space
      {"\xC2\x85\xC2\xA0x\xE2\x80\xAF\xE3\x80\x80", "x"},          // NEL, NBSP, NNBSP, ideographic
      {"\xE2\x80\x8Bx\xE2\x80\x8B", "\xE2\x80\x8Bx\xE2\x80\x8B"},  // zero-width space is not
      {" \xff ", "\xff"},
      {" \xE3\x80", "\xE3\x80"},  // a cut sequence stops the trim
      {"\x80\xE3\x80\x80", "\x80"},
      {"   ", ""},
      {"", ""},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(trimUnicodeSpace(input), expected) << input;
  }
}

// ASCII ends are trimmed without the Unicode property look-up; every ASCII
// byte must still be trimmed exactly when it is Unicode white space.
TEST(UnicodeTrim, AsciiWhiteSpaceAsUnicodeSays) {
  for (UChar32 c = 0; c < 0x80; ++c) {
    const std::string b(1, static_cast<char>(c));
    const std::string expected = u_isUWhiteSpace(c) ? "x" : b + "x" + b;
    EXPECT_EQ(trimUnicodeSpace(b + "x" + b), expected) << c;
  }
}

}  // namespace
}  // namespace catalogue
