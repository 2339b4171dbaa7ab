/*
 * Checks how the escape sequence parser classifies and measures a sequence, using three tables run
 * row by row. The first drives sequenceAt, which reports kind, introducer, width of encoding,
 * length and how the sequence ended. The second drives controlSequenceAt, which splits a CSI body
 * into parameters, intermediates and final byte. The third feeds the result of sequenceAt into
 * stringContent to get the payload of an OSC. In the tables a broken sequence stops before the
 * byte that broke it, and a cut-off one reaches the end of the text.
 */
#include "term/text/escape_sequence.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using term::escape::End;
using term::escape::Kind;

struct SequenceCase {
  const char* what;
  // The leading byte makes offset and length differ: in "x\x1b[1;31mab" the sequence ends at index
  // 8, yet its length is 7.
  std::string text;  // the sequence starts at byte 1, after an 'x'
  Kind kind;
  // The 7-bit letter even for a C1 control, which is its code minus 0x40: 0x9B gives '[' and 0x85
  // gives 'E'. It is 0 for None and Lone, and the first byte after ESC for Escape, so '(' in ESC (
  // B.
  char introducer;
  // True for both encodings of a C1 control, the raw byte and the two-byte UTF-8 character; only
  // the length tells them apart, 3 against 4 bytes for the same 2J.
  bool eightBit;
  std::size_t length;
  End end;
};

TEST(EscapeSequence, WhereASequenceStartsWhatItIsAndWhereItEnds) {
  // Literals are split after some hex escapes because \x takes as many hex digits as follow:
  // "\x9b2" would be read as one escape. In the row with 0x9C inside a character, the length 8
  // runs through BEL; a search by bytes would stop at 6, in the middle of the character.
  const SequenceCase cases[] = {
      {"plain text opens nothing", "xab", Kind::None, 0, false, 0, End::Complete},
      {"a UTF-8 character opens nothing", "x\xc3\xa9", Kind::None, 0, false, 0, End::Complete},
      {"no-break space U+00A0 is no C1", "x\xc2\xa0", Kind::None, 0, false, 0, End::Complete},
      {"ESC at the end may go on", "x\x1b", Kind::Lone, 0, false, 1, End::CutOff},
      {"ESC before a control", "x\x1b\n", Kind::Lone, 0, false, 1, End::Broken},
      {"ESC before ESC", "x\x1b\x1b[m", Kind::Lone, 0, false, 1, End::Broken},
      {"ESC before a non-ASCII byte", "x\x1b\xc3\xa9", Kind::Lone, 0, false, 1, End::Broken},
      {"CSI", "x\x1b[1;31mab", Kind::Csi, '[', false, 7, End::Complete},
      {"CSI with private parameters and an intermediate", "x\x1b[?1$pz", Kind::Csi, '[', false, 6,
       End::Complete},
      {"CSI out of order runs to its final byte", "x\x1b[1 2Az", Kind::Csi, '[', false, 6,
       End::Complete},
      {"CSI broken by a line feed", "x\x1b[3\nm", Kind::Csi, '[', false, 3, End::Broken},
      {"CSI broken by a non-ASCII byte", "x\x1b[3\xc3\xa9", Kind::Csi, '[', false, 3, End::Broken},
      {"CSI cut off", "x\x1b[12;", Kind::Csi, '[', false, 5, End::CutOff},
      {"CSI as a raw C1 byte",
       "x\x9b"
       "2Jz",
       Kind::Csi, '[', true, 3, End::Complete},
      {"CSI as a UTF-8 C1 character",
       "x\xc2\x9b"
       "2Jz",
       Kind::Csi, '[', true, 4, End::Complete},
      {"OSC ended by BEL", "x\x1b]0;t\az", Kind::String, ']', false, 6, End::Complete},
      {"OSC ended by ESC backslash", "x\x1b]0;t\x1b\\z", Kind::String, ']', false, 7,
       End::Complete},
      {"OSC ended by raw C1 ST", "x\x1b]0;t\x9cz", Kind::String, ']', false, 6, End::Complete},
      {"OSC ended by C1 ST as UTF-8", "x\x1b]0;t\xc2\x9cz", Kind::String, ']', false, 7,
       End::Complete},
      {"the byte 0x9C inside a character is no ST", "x\x1b]0;\xe2\x9c\x9c\az", Kind::String, ']',
       false, 8, End::Complete},
      {"OSC broken by another sequence", "x\x1b]0;t\x1b[m", Kind::String, ']', false, 5,
       End::Broken},
      {"OSC broken by CAN", "x\x1b]0;t\x18z", Kind::String, ']', false, 5, End::Broken},
      {"OSC broken by SUB", "x\x1b]0;t\x1az", Kind::String, ']', false, 5, End::Broken},
      {"OSC broken by a line feed", "x\x1b]0;t\nz", Kind::String, ']', false, 5, End::Broken},
      {"OSC cut off after the ESC of its ST", "x\x1b]0;t\x1b", Kind::String, ']', false, 6,
       End::CutOff},
      {"OSC cut off", "x\x1b]8;;http://x", Kind::String, ']', false, 13, End::CutOff},
      {"OSC as a raw C1 byte",
       "x\x9d"
       "0;t\az",
       Kind::String, ']', true, 5, End::Complete},
      {"DCS", "x\x1bPq#0\x1b\\z", Kind::String, 'P', false, 7, End::Complete},
      {"SOS", "x\x1bXs\az", Kind::String, 'X', false, 4, End::Complete},
      {"PM", "x\x1b^p\az", Kind::String, '^', false, 4, End::Complete},
      {"APC", "x\x1b_G\az", Kind::String, '_', false, 4, End::Complete},
      {"APC as a UTF-8 C1 character", "x\xc2\x9fG\az", Kind::String, '_', true, 4, End::Complete},
      {"ESC with intermediates and a final byte", "x\x1b(Bz", Kind::Escape, '(', false, 3,
       End::Complete},
      {"ESC with two intermediates", "x\x1b$(Cz", Kind::Escape, '$', false, 4, End::Complete},
      {"ESC with an intermediate broken off", "x\x1b(\xc3\xa9", Kind::Escape, '(', false, 2,
       End::Broken},
      {"ESC with an intermediate cut off", "x\x1b#", Kind::Escape, '#', false, 2, End::CutOff},
      {"two bytes: reset",
       "x\x1b"
       "cz",
       Kind::Escape, 'c', false, 2, End::Complete},
      {"two bytes: save cursor",
       "x\x1b"
       "7z",
       Kind::Escape, '7', false, 2, End::Complete},
      {"two bytes: SS3 takes no key here", "x\x1bOA", Kind::Escape, 'O', false, 2, End::Complete},
      {"a raw C1 control alone", "x\x85z", Kind::C1, 'E', true, 1, End::Complete},
      {"a C1 control as UTF-8 alone", "x\xc2\x8dz", Kind::C1, 'M', true, 2, End::Complete},
      {"a stray C1 ST alone", "x\x9cz", Kind::C1, '\\', true, 1, End::Complete},
  };
  for (const auto& c : cases) {
    const term::escape::Sequence s = term::escape::sequenceAt(c.text, 1);
    EXPECT_EQ(s.kind, c.kind) << c.what;
    EXPECT_EQ(s.introducer, c.introducer) << c.what;
    EXPECT_EQ(s.eightBit, c.eightBit) << c.what;
    EXPECT_EQ(s.length, c.length) << c.what;
    // A None row has no sequence to end, so its End value only fills the column and is not
    // compared.
    if (c.kind != Kind::None) {
      EXPECT_EQ(s.end, c.end) << c.what;
    }
  }
}

// The three positions are offsets into the whole text, not lengths. Bytes that come out of order
// move only the end: for ESC [ 1 space 2 A the parameters end at 3 and the intermediates at 4, but
// the end is 6. In the complete rows that are well formed, the end is exactly one past the
// intermediates, so comparing the two tells the cases apart.
TEST(EscapeSequence, ControlSequenceKeepsTheWellFormedPartsApart) {
  const struct {
    const char* what;
    std::string text;  // the body starts at byte 2, after ESC [
    std::size_t parametersEnd, intermediatesEnd, end;
    // With Broken, end is the offset of the stray byte itself, 3 for the 0x7F row; with CutOff it
    // equals the size of the text.
    End how;
  } cases[] = {
      {"parameters and a final byte", "\x1b[<0;1;2M", 8, 8, 9, End::Complete},
      {"parameters, intermediates, final byte", "\x1b[1 q", 3, 4, 5, End::Complete},
      {"a parameter after an intermediate", "\x1b[1 2A", 3, 4, 6, End::Complete},
      {"no parameters at all", "\x1b[A", 2, 2, 3, End::Complete},
      {"broken by a stray byte", "\x1b[1\x7f", 3, 3, 3, End::Broken},
      {"cut off inside the intermediates", "\x1b[1 ", 3, 4, 4, End::CutOff},
  };
  for (const auto& c : cases) {
    const term::escape::ControlSequence cs = term::escape::controlSequenceAt(c.text, 2);
    EXPECT_EQ(cs.parametersEnd, c.parametersEnd) << c.what;
    EXPECT_EQ(cs.intermediatesEnd, c.intermediatesEnd) << c.what;
    EXPECT_EQ(cs.end, c.end) << c.what;
    EXPECT_EQ(cs.how, c.how) << c.what;
  }
}

// Introducer and terminator may each take one or two bytes, so the content can't be found by
// trimming a fixed count: the UTF-8 row drops two bytes at both ends of eight and keeps four. An
// ESC at the end of the text counts towards the sequence's length but is left out of the content.
TEST(EscapeSequence, StringContentLeavesOutIntroducerAndTerminator) {
  const struct {
    const char* what;
    std::string text;  // the string starts at byte 0
    std::string content;
  } cases[] = {
      {"ended by BEL", "\x1b]11;x\a", "11;x"},
      {"ended by ESC \\", "\x1b]11;x\x1b\\", "11;x"},
      {"8-bit OSC and ST",
       "\x9d"
       "11;x\x9c",
       "11;x"},
      {"8-bit OSC and ST as UTF-8",
       "\xc2\x9d"
       "11;x\xc2\x9c",
       "11;x"},
      {"empty", "\x1b]\a", ""},
      {"cut off", "\x1b]11;x", "11;x"},
      {"cut off at an ESC that may become ST", "\x1b]11;x\x1b", "11;x"},
      {"broken off by a line feed", "\x1b]11;x\ny", "11;x"},
  };
  for (const auto& c : cases) {
    const auto seq = term::escape::sequenceAt(c.text, 0);
    // stringContent is given a String sequence here, so a wrong kind ends the test before the
    // call.
    ASSERT_EQ(seq.kind, Kind::String) << c.what;
    // The offset must be the one seq was found at, since seq carries a length but is passed along
    // with its start.
    EXPECT_EQ(term::escape::stringContent(c.text, 0, seq), c.content) << c.what;
  }
}

}  // namespace
