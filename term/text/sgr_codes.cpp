#include "term/text/sgr_codes.hpp"

#include <algorithm>

namespace term::sgr {
namespace {

// Values past this are no code or colour anyone uses; they stay this large.
constexpr int kMaxValue = 100000;

}  // namespace

Reader::Reader(std::string_view params) : rest_(params), more_(true) {
  for (char c : params)
    if ((c < '0' || c > '9') && c != ';' && c != ':') more_ = false;
}

bool Reader::read(std::string_view& rest, bool& more, Parameter& out) {
  if (!more) return false;
  out = Parameter{};
  int value = -1;  // -1: empty
  const auto finishValue = [&] {
    if (out.count < static_cast<int>(out.v.size()))
      out.v[static_cast<std::size_t>(out.count++)] = value < 0 ? 0 : value;
    value = -1;
  };
  std::size_t i = 0;
  for (; i < rest.size() && rest[i] != ';'; ++i) {
    const char c = rest[i];
    if (c == ':') {
      finishValue();
    } else {
      value = value < 0 ? c - '0' : std::min(value * 10 + (c - '0'), kMaxValue);
    }
  }
  finishValue();
  more = i < rest.size();
  rest.remove_prefix(more ? i + 1 : i);
  return true;
}

// Reads an extended colour (5;n or 2;r;g;b) from the sub-parameters of `p` or
// from the parameters after it; returns how many of those it takes.
std::size_t Reader::extendedColour(const Parameter& p, ExtendedColour& out) const {
  std::array<int, 5> rest{};
  std::size_t n = 0;
  if (p.count > 1) {
    for (int k = 1; k < p.count; ++k) rest[n++] = p.v[static_cast<std::size_t>(k)];
  } else {
    std::string_view ahead = rest_;
    bool more = more_;
    Parameter q;
    while (n < 4 && read(ahead, more, q)) rest[n++] = q.v[0];
  }
  std::size_t used = 0;
  if (n >= 2 && rest[0] == 5) {
    if (rest[1] <= 255) out = {ExtendedColour::Kind::Index, rest[1], 0, 0};
    used = 2;
  } else if (n >= 4 && rest[0] == 2) {
    // "38:2::r:g:b" carries an empty colour-space id before the components.
    const std::size_t c = (p.count > 4 && n >= 5) ? 2 : 1;
    if (rest[c] <= 255 && rest[c + 1] <= 255 && rest[c + 2] <= 255)
      out = {ExtendedColour::Kind::Rgb, rest[c], rest[c + 1], rest[c + 2]};
    used = 4;
  } else {
    used = n;  // malformed: the rest of the sequence belongs to it
  }
  return p.count > 1 ? 0 : used;
}

bool Reader::next(Code& out) {
  Parameter p;
  if (!read(rest_, more_, p)) return false;
  out = Code{p.v[0], p.count > 1 ? p.v[1] : -1, {}};
  if (out.code == 38 || out.code == 48 || out.code == 58) {
    for (std::size_t skip = extendedColour(p, out.colour); skip > 0; --skip) {
      Parameter ignored;
      read(rest_, more_, ignored);
    }
  }
  return true;
}

}  // namespace term::sgr
