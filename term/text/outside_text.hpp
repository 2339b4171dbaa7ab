#pragma once
// Reading outside text (a child's output, a file's description) as the screen
// will take it: runs of text that may be shown as they are, SGR sequences that
// change the pen, and everything else, which a terminal would act on and so
// is never shown as it is.

#include <cstddef>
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

}  // namespace term
