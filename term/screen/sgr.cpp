/*
 * Translates between pens and SGR parameters in both directions. Reading, applySgr folds a
 * parameter list into a pen the caller holds, code by code, so later codes override earlier ones.
 * Writing, appendPenChange builds the step from one pen to another in two ways, as a difference
 * and as a reset followed by the whole pen, and emits the shorter. Nothing is remembered here: the
 * caller keeps track of the pen in force.
 */
#include "term/screen/sgr.hpp"

#include "term/text/digits.hpp"
#include "term/text/sgr_codes.hpp"

namespace term {
namespace {

// A colour of kind None yields `otherwise`, so the pen keeps the colour it had.
Color colourOf(const sgr::ExtendedColour& c, const Color& otherwise) {
  switch (c.kind) {
    case sgr::ExtendedColour::Kind::Index:
      return Color::index(c.r);
    case sgr::ExtendedColour::Kind::Rgb:
      return Color::rgb(c.r, c.g, c.b);
    case sgr::ExtendedColour::Kind::None:
      break;
  }
  return otherwise;
}

void appendCode(std::string& codes, int n) {
  if (!codes.empty()) codes += ';';
  appendNumber(codes, n);
}

// The order of the tests picks the shortest form: as a background, index 3 gives 43, index 12
// gives 40 + 60 + 12 - 8 = 104, and index 240 gives 48;5;240.
void appendColor(std::string& codes, const Color& c, bool background) {
  const int base = background ? 40 : 30;
  if (c.kind == Color::Kind::Default) {
    appendCode(codes, base + 9);
  } else if (c.kind == Color::Kind::Index && c.r < 8) {
    appendCode(codes, base + c.r);
  } else if (c.kind == Color::Kind::Index && c.r < 16) {
    appendCode(codes, base + 60 + c.r - 8);
  } else if (c.kind == Color::Kind::Index) {
    appendCode(codes, base + 8);
    appendCode(codes, 5);
    appendCode(codes, c.r);
  } else {
    appendCode(codes, base + 8);
    appendCode(codes, 2);
    appendCode(codes, c.r);
    appendCode(codes, c.g);
    appendCode(codes, c.b);
  }
}

constexpr struct {
  std::uint8_t bit;
  int on;
} kAttrCodes[] = {{kBold, 1},  {kDim, 2},     {kItalic, 3}, {kUnderline, 4},
                  {kBlink, 5}, {kReverse, 7}, {kStrike, 9}};

void appendAttrsOn(std::string& codes, std::uint8_t attrs) {
  for (const auto& a : kAttrCodes)
    if (attrs & a.bit) appendCode(codes, a.on);
}

// Only what differs. Bold and dim share their "off" code, so turning one off
// turns the other back on when it stays.
std::string incremental(const Pen& from, const Pen& to) {
  std::string codes;
  const std::uint8_t off = from.attrs & ~to.attrs;
  std::uint8_t on = to.attrs & ~from.attrs;
  if (off & (kBold | kDim)) {
    appendCode(codes, 22);
    // A bold or dim that stays is not among the changes, yet 22 clears it too: from bold and dim
    // to dim alone the codes are 22;2.
    on |= to.attrs & (kBold | kDim);
  }
  if (off & kItalic) appendCode(codes, 23);
  if (off & kUnderline) appendCode(codes, 24);
  if (off & kBlink) appendCode(codes, 25);
  if (off & kReverse) appendCode(codes, 27);
  if (off & kStrike) appendCode(codes, 29);
  // The on codes must follow the off codes, or 22 would undo a bold or dim just set.
  appendAttrsOn(codes, on);
  if (from.fg != to.fg) appendColor(codes, to.fg, false);
  if (from.bg != to.bg) appendColor(codes, to.bg, true);
  return codes;
}

// Depends on the target pen alone: after the leading 0, defaults need no code.
std::string fromReset(const Pen& to) {
  std::string codes = "0";
  appendAttrsOn(codes, to.attrs);
  if (!to.fg.isDefault()) appendColor(codes, to.fg, false);
  if (!to.bg.isDefault()) appendColor(codes, to.bg, true);
  return codes;
}

}  // namespace

void applySgr(Pen& pen, std::string_view params) {
  sgr::Reader reader(params);
  for (sgr::Code code; reader.next(code);) {
    const int p = code.code;
    switch (p) {
      case 0:
        pen = Pen{};
        break;
      case 1:
        pen.attrs |= kBold;
        break;
      case 2:
        pen.attrs |= kDim;
        break;
      case 3:
        pen.attrs |= kItalic;
        break;
      case 4:
        // "4:0" is underline off; any other style is an underline.
        if (code.sub == 0)
          pen.attrs &= static_cast<std::uint8_t>(~kUnderline);
        else
          pen.attrs |= kUnderline;
        break;
      case 5:
      case 6:
        pen.attrs |= kBlink;
        break;
      case 7:
        pen.attrs |= kReverse;
        break;
      case 9:
        pen.attrs |= kStrike;
        break;
      // 21 is taken as 22 is, so it clears dim as well as bold.
      case 21:
      case 22:
        pen.attrs &= static_cast<std::uint8_t>(~(kBold | kDim));
        break;
      case 23:
        pen.attrs &= static_cast<std::uint8_t>(~kItalic);
        break;
      case 24:
        pen.attrs &= static_cast<std::uint8_t>(~kUnderline);
        break;
      case 25:
        pen.attrs &= static_cast<std::uint8_t>(~kBlink);
        break;
      case 27:
        pen.attrs &= static_cast<std::uint8_t>(~kReverse);
        break;
      case 29:
        pen.attrs &= static_cast<std::uint8_t>(~kStrike);
        break;
      case 38:
        pen.fg = colourOf(code.colour, pen.fg);
        break;
      case 39:
        pen.fg = Color{};
        break;
      case 48:
        pen.bg = colourOf(code.colour, pen.bg);
        break;
      case 49:
        pen.bg = Color{};
        break;
      default:
        // Bright colours are the upper half of the sixteen: 94 gives index 12, the reverse of
        // appendColor. A code outside these ranges leaves the pen as it was.
        if (p >= 30 && p <= 37) pen.fg = Color::index(p - 30);
        if (p >= 40 && p <= 47) pen.bg = Color::index(p - 40);
        if (p >= 90 && p <= 97) pen.fg = Color::index(p - 90 + 8);
        if (p >= 100 && p <= 107) pen.bg = Color::index(p - 100 + 8);
        break;
    }
  }
}

// `from` must be what the terminal really has, since the difference leaves out whatever the two
// pens share; Rasterizer::setPen writes a reset first when it does not know.
void appendPenChange(std::string& out, const Pen& from, const Pen& to) {
  if (from == to) return;
  std::string codes = incremental(from, to);
  if (to == Pen{}) {
    codes.clear();  // ESC [ m resets everything in three bytes
  } else {
    std::string reset = fromReset(to);
    // From bold, italic and underline to bold alone, the reset form 0;1 beats 23;24. On a tie the
    // difference is kept.
    if (reset.size() < codes.size()) codes = std::move(reset);
  }
  out += "\x1b[";
  out += codes;
  out += 'm';
}

}  // namespace term
