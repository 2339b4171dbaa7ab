#pragma once
// Reading the parameters of an SGR sequence (the bytes between "ESC [" and
// "m") into instructions with their arguments: the one reading of SGR for
// whoever follows a pen, the screen's painter and the word-wrapper alike.

#include <array>
#include <string_view>

namespace term::sgr {

// The colour an extended-colour instruction (38, 48, 58) names, when it names
// one that exists.
struct ExtendedColour {
  enum class Kind : unsigned char { None, Index, Rgb };
  Kind kind = Kind::None;
  int r = 0, g = 0, b = 0;  // the palette index is r
};

// One instruction: its code, the first sub-parameter ("4:3" has 3; -1 when
// there is none) and, for 38, 48 and 58, the colour it names.
struct Code {
  int code = 0;
  int sub = -1;
  ExtendedColour colour;
};

// Steps through the instructions of one sequence. Parameters may carry ':'
// sub-parameters; an empty parameter is 0. Extended colours take their
// arguments from sub-parameters ("38:5:1") or from the parameters after them
// ("38;5;1"), which then are no instructions of their own. A sequence with
// any byte other than digits, ';' and ':' (private or intermediate bytes) is
// no plain SGR and has no instructions.
class Reader {
 public:
  explicit Reader(std::string_view params);
  // The next instruction into `out`; false at the end.
  bool next(Code& out);

 private:
  // One parameter and its sub-parameters, at most six values.
  struct Parameter {
    std::array<int, 6> v{};
    int count = 0;
  };
  static bool read(std::string_view& rest, bool& more, Parameter& out);
  std::size_t extendedColour(const Parameter& p, ExtendedColour& out) const;

  std::string_view rest_;
  bool more_ = false;
};

}  // namespace term::sgr
