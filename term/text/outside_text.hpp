#pragma once
// Reading outside text (a child's output, a file's description) as the screen
// will take it: runs of text that may be shown as they are, SGR sequences that
// change the pen, and everything else, which a terminal would act on and so
// is never shown as it is. Filtered, it may go to the screen: colour may
// pass, nothing else that a terminal would act on does.

#include <cstddef>
#include <string>
#include <string_view>

namespace term {

struct OutsideToken {
  enum class Kind : unsigned char {
    // Printable ASCII, whole UTF-8 characters from U+00A0 on (bidirectional
    // formatting characters aside), tab, line feed and a CR before a LF.
    Text,
    // ESC [ digits, ';' and ':' m, complete, in its 7-bit form and at most
    // kMaxSgrBytes long.
    Sgr,
    // One of: any other escape sequence (complete or broken), a C1 control
    // with the sequence it opens, any other C0 control, DEL, a bidirectional
    // formatting character, a byte that is no UTF-8.
    Other,
  };
  Kind kind = Kind::Text;
  std::string_view bytes;

  // The parameters of an Sgr token: the bytes between "ESC [" and "m".
  std::string_view sgrParameters() const { return bytes.substr(2, bytes.size() - 3); }
};

// Real colour sequences are a few dozen bytes; a longer "colour" is someone
// filling every frame with parameters, and is no colour.
inline constexpr std::size_t kMaxSgrBytes = 256;

// True when `seq` (one whole escape sequence) is one this reader takes for
// colour: ESC [ digits, ';' and ':' m, at most kMaxSgrBytes long.
bool isSgrSequence(std::string_view seq);

// Steps through a text from its start, one token at a time; a Text token
// takes as long a run as it can.
class OutsideTextReader {
 public:
  explicit OutsideTextReader(std::string_view text) : text_(text) {}
  // The next token into `out`; false at the end of the text.
  bool next(OutsideToken& out);

 private:
  std::size_t textRunEnd(std::size_t i) const;

  std::string_view text_;
  std::size_t at_ = 0;
};

// Outside text as it may go to the screen, read with OutsideTextReader.
// Replaces, each by one U+FFFD:
// - every escape sequence except SGR (ESC [ digits, ';' and ':' m): OSC, DCS,
//   SOS, PM, APC, cursor moves, mode changes, ESC c, ..., and every broken one;
// - every C0 control except tab and line feed, DEL, and a carriage return that
//   is not followed by a line feed;
// - every C1 control, as a character (U+0080-U+009F) or as a raw byte that is
//   not part of valid UTF-8; a C1 introducer with its sequence is one control;
// - every bidirectional formatting character (term/text/bidi_control.hpp);
// - every other byte that is not part of valid UTF-8.
// The result is valid UTF-8.
std::string filterControls(std::string_view text);

}  // namespace term
