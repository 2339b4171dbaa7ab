#include "term/screen/sgr.hpp"
#include "term/text/decimal.hpp"

#include <array>
#include <charconv>
#include <vector>

namespace term {
namespace {

// One parameter and its sub-parameters ("38:5:1" or "4:3").
struct Param {
  std::array<int, 6> v{};
  int count = 0;
};

std::vector<Param> parseParams(std::string_view params) {
  std::vector<Param> out;
  Param cur;
  int value = -1;  // -1: empty
  auto finishValue = [&] {
    if (cur.count < static_cast<int>(cur.v.size()))
      cur.v[static_cast<std::size_t>(cur.count++)] = value < 0 ? 0 : value;
    value = -1;
  };
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      value = value < 0 ? c - '0' : std::min(value * 10 + (c - '0'), 100000);
    } else if (c == ':') {
      finishValue();
    } else if (c == ';') {
      finishValue();
      out.push_back(cur);
      cur = Param{};
    } else {
      return {};  // private or intermediate bytes: not a plain SGR
    }
  }
  finishValue();
  out.push_back(cur);
  return out;
}

// Reads an extended colour (5;n or 2;r;g;b) from sub-parameters or from the
// following parameters; returns how many following parameters it used.
std::size_t extendedColor(const std::vector<Param>& ps, std::size_t i, Color& out) {
  std::vector<int> rest;
  if (ps[i].count > 1) {
    for (int k = 1; k < ps[i].count; ++k) rest.push_back(ps[i].v[static_cast<std::size_t>(k)]);
  } else {
    for (std::size_t k = i + 1; k < ps.size() && k < i + 5; ++k) rest.push_back(ps[k].v[0]);
  }
  std::size_t used = 0;
  if (!rest.empty() && rest[0] == 5 && rest.size() >= 2) {
    if (rest[1] <= 255) out = Color::index(rest[1]);
    used = 2;
  } else if (!rest.empty() && rest[0] == 2 && rest.size() >= 4) {
    // "38:2::r:g:b" carries an empty colour-space id before the components.
    const std::size_t c = (ps[i].count > 4 && rest.size() >= 5) ? 2 : 1;
    if (rest[c] <= 255 && rest[c + 1] <= 255 && rest[c + 2] <= 255)
      out = Color::rgb(rest[c], rest[c + 1], rest[c + 2]);
    used = 4;
  } else {
    used = rest.size();  // malformed: the rest of the sequence belongs to it
  }
  return ps[i].count > 1 ? 0 : used;
}

void appendCode(std::string& codes, int n) {
  if (!codes.empty()) codes += ';';
  appendNumber(codes, n);
}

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
    on |= to.attrs & (kBold | kDim);
  }
  if (off & kItalic) appendCode(codes, 23);
  if (off & kUnderline) appendCode(codes, 24);
  if (off & kBlink) appendCode(codes, 25);
  if (off & kReverse) appendCode(codes, 27);
  if (off & kStrike) appendCode(codes, 29);
  appendAttrsOn(codes, on);
  if (from.fg != to.fg) appendColor(codes, to.fg, false);
  if (from.bg != to.bg) appendColor(codes, to.bg, true);
  return codes;
}

std::string fromReset(const Pen& to) {
  std::string codes = "0";
  appendAttrsOn(codes, to.attrs);
  if (!to.fg.isDefault()) appendColor(codes, to.fg, false);
  if (!to.bg.isDefault()) appendColor(codes, to.bg, true);
  return codes;
}

}  // namespace

void applySgr(Pen& pen, std::string_view params) {
  const std::vector<Param> ps = parseParams(params);
  for (std::size_t i = 0; i < ps.size(); ++i) {
    const int p = ps[i].v[0];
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
        if (ps[i].count > 1 && ps[i].v[1] == 0)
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
        i += extendedColor(ps, i, pen.fg);
        break;
      case 39:
        pen.fg = Color{};
        break;
      case 48:
        i += extendedColor(ps, i, pen.bg);
        break;
      case 49:
        pen.bg = Color{};
        break;
      default:
        if (p >= 30 && p <= 37) pen.fg = Color::index(p - 30);
        if (p >= 40 && p <= 47) pen.bg = Color::index(p - 40);
        if (p >= 90 && p <= 97) pen.fg = Color::index(p - 90 + 8);
        if (p >= 100 && p <= 107) pen.bg = Color::index(p - 100 + 8);
        break;
    }
  }
}

void appendPenChange(std::string& out, const Pen& from, const Pen& to) {
  if (from == to) return;
  std::string codes = incremental(from, to);
  if (to == Pen{}) {
    codes.clear();  // ESC [ m resets everything in three bytes
  } else {
    std::string reset = fromReset(to);
    if (reset.size() < codes.size()) codes = std::move(reset);
  }
  out += "\x1b[";
  out += codes;
  out += 'm';
}

}  // namespace term
