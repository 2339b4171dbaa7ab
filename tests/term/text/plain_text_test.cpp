// Catalogue text from outside reaches the screen as text: controls and
// escape sequences become U+FFFD, one per control or sequence.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "term/text/plain_text.hpp"
#include "tests/fixtures/case_name.hpp"

namespace term {
namespace {

#define R "\xEF\xBF\xBD"  // U+FFFD

struct PlainCase {
  const char* label;
  std::string text;
  std::string plain;
};

void PrintTo(const PlainCase& c, std::ostream* os) {
  *os << c.label;
}

class PlainText : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainText, ReplacesControlsAndSequences) {
  EXPECT_EQ(plainText(GetParam().text), GetParam().plain);
}

const PlainCase kKept[] = {
    {"text and UTF-8", "Install caf\xC3\xA9 \xE2\x9C\x9C \xF0\x9F\x8E\xAE", ""},
    {"tab", "a\tb", ""},
    {"no-break space U+00A0 is not C1",
     "a\xC2\xA0"
     "b",
     ""},
    {"bytes that are not UTF-8 outside the C1 range", "caf\xE9 \xFF \xA0", ""},
    {"truncated UTF-8 lead", "x\xE2", ""},
};

const PlainCase kControls[] = {
    {"C0 controls each",
     std::string("a\0b\x07"
                 "c\x08\n\r\v\f",
                 10),
     "a" R "b" R "c" R R R R R},
    {"DEL",
     "a\x7F"
     "b",
     "a" R "b"},
    {"C1 as UTF-8", "a\xC2\x85\xC2\x80z", "a" R R "z"},
    {"raw C1 bytes", "a\x85\x80\x9Cz", "a" R R R "z"},
    {"bidirectional formatting: overrides, embeddings, isolates, marks",
     "\u202Eevil\u202C \u202A\u202B\u202D \u2066\u2067\u2068\u2069 \u200E\u200F\u061C.",
     R "evil" R " " R R R " " R R R R " " R R R "."},
    {"truncated UTF-8 before a raw C1 byte",
     "\xE2\x80"
     "x",
     "\xE2" R "x"},
};

const PlainCase kSequences[] = {
    {"SGR inside text", "a\x1b[1;31mred\x1b[0m b", "a" R "red" R " b"},
    {"CSI with private parameters", "\x1b[?1049hx\x1b[2Jy\x1b[12;34H", R "x" R "y" R},
    {"CSI with an intermediate byte", "\x1b[1$px\x1b[ qy", R "x" R "y"},
    {"cursor moves", "\x1b[5A\x1b[99Cz", R R "z"},
    {"CSI cut by a control",
     "\x1b[12\x07"
     "3m",
     R R "3m"},
    {"CSI cut by a non-ASCII character", "\x1b[12\xC3\xA9", R "\xC3\xA9"},
    {"CSI to the end of the text", "x\x1b[12;", "x" R},
    {"OSC 52 ended by BEL",
     "a\x1b]52;c;SU5KRUNURUQ=\x07"
     "b",
     "a" R "b"},
    {"OSC 0 ended by ESC backslash", "a\x1b]0;evil title\x1b\\b", "a" R "b"},
    {"OSC ended by C1 ST",
     "a\x1b]0;t\xC2\x9C"
     "b\x1b]0;t\x9C"
     "c",
     "a" R "b" R "c"},
    {"0x9C inside a UTF-8 character is no ST",
     "\x1b]0;\xE2\x9C\x9C"
     "x\x07"
     "y",
     R "y"},
    {"OSC to the end of the text", "a\x1b]8;;http://x\x1b", "a" R},
    {"raw C1 CSI takes its parameters like ESC [",
     "a\x9B"
     "2Jb\x9B"
     "1;31mc",
     "a" R "b" R "c"},
    {"C1 CSI as UTF-8 takes its parameters", "a\xC2\x9B?25lb", "a" R "b"},
    {"C1 OSC, raw and as UTF-8, takes its string",
     "a\x9D"
     "0;t\x07"
     "b\xC2\x9D"
     "0;t\x9C"
     "c",
     "a" R "b" R "c"},
    {"C1 APC to the end of the text", "a\xC2\x9F", "a" R},
    {"OSC broken off by another sequence", "\x1b]0;t\x1b[1mX", R R "X"},
    {"OSC broken off by CAN", "\x1b]0;t\x18X", R R "X"},
    {"DCS, SOS, PM and APC strings",
     "\x1bPq#0;2;0\x1b\\1\x1bXsos\x1b\\2\x1b^pm\x07"
     "3\x1b_Gf=100;AAAA\x1b\\4",
     R "1" R "2" R "3" R "4"},
    {"two-byte forms",
     "\x1b"
     "c\x1b"
     "7x\x1b"
     "8\x1bMy\x1b=",
     R R "x" R R "y" R},
    {"nF forms", "\x1b(Bx\x1b#8y\x1b%Gz\x1b \x46w", R "x" R "y" R "z" R "w"},
    {"nF cut before its final byte", "\x1b(\xC3\xA9", R "\xC3\xA9"},
    {"lone ESC at the end", "abc\x1b", "abc" R},
    {"ESC before ESC, DEL or non-ASCII",
     "\x1b\x1b"
     "c\x1b\x7F\x1b\xC3\xA9",
     R R R R R "\xC3\xA9"},
};

std::vector<PlainCase> keptAsTheyAre() {
  std::vector<PlainCase> cases(std::begin(kKept), std::end(kKept));
  for (PlainCase& c : cases) c.plain = c.text;
  return cases;
}

const auto kCaseName = [](const auto& info) { return fixtures::caseName(info.param.label); };

INSTANTIATE_TEST_SUITE_P(Kept, PlainText, ::testing::ValuesIn(keptAsTheyAre()), kCaseName);
INSTANTIATE_TEST_SUITE_P(Controls, PlainText, ::testing::ValuesIn(kControls), kCaseName);
INSTANTIATE_TEST_SUITE_P(Sequences, PlainText, ::testing::ValuesIn(kSequences), kCaseName);

// Runs of printable ASCII are copied eight bytes at a time. A byte that is
// kept, or replaced, must get the same treatment wherever it falls in such a
// word: first, last, in between, or in the bytes after the last whole word.
TEST(PlainText, SameAnswerAtEveryPlaceOfALongRun) {
  const std::pair<std::string, std::string> cases[] = {
      {" ", " "},    // the lowest printable byte
      {"~", "~"},    // the highest
      {"\t", "\t"},  // kept, though no printable byte
      {"\x1F", R},   // just below the printable range
      {"\x7F", R},   // just above it
      {"\x80", R},   // a raw C1 control
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xFF", "\xFF"},  // not UTF-8: kept as it is
      {"\x1B", R},       // a lone ESC, cut by the end of the text
  };
  for (const auto& [inserted, shown] : cases) {
    for (std::size_t at = 0; at <= 24; ++at) {
      const std::string before(at, 'a');
      const std::string after(24 - at, 'b');
      // A lone ESC would open a sequence with the letter after it.
      const std::string tail = inserted == "\x1B" ? "" : after;
      EXPECT_EQ(plainText(before + inserted + tail), before + shown + tail)
          << "byte " << static_cast<int>(static_cast<unsigned char>(inserted[0])) << " at " << at;
    }
  }
}

#undef R

}  // namespace
}  // namespace term
