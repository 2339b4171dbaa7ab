/*
 * Splits styled text into tokens that view the caller's bytes, so that text must outlive them,
 * wraps text in SGR runs, and tracks attributes across sequences. The tracker keeps flags for
 * quick queries and the raw sequences since the last reset, which reopen joins in order.
 */
#include "term/text/ansi.hpp"

#include "term/text/outside_text.hpp"
#include "term/text/sgr_codes.hpp"
#include "term/text/utf8.hpp"
#include "term/text/width.hpp"

namespace term {

std::vector<TextToken> tokenize(std::string_view text) {
  std::vector<TextToken> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\x1b') {
      const std::size_t n = escapeSequenceLength(text, i);
      out.push_back({text.substr(i, n), true, 0, 0});
      i += n;
      continue;
    }
    const DecodedChar d = decodeUtf8(text, i);
    out.push_back({text.substr(i, d.len), false, d.cp, charWidth(d.cp)});
    i += d.len;
  }
  return out;
}

void appendRun(std::string& out, std::string_view codes, std::string_view text) {
  if (codes.empty()) {
    out += text;
    return;
  }
  out += "\x1b[";
  out += codes;
  out += 'm';
  out += text;
  out += "\x1b[0m";
}

bool isSgrReset(std::string_view seq) {
  return seq == "\x1b[m" || seq == "\x1b[0m";
}

void SgrTracker::feed(std::string_view seq) {
  if (!isSgrSequence(seq)) return;
  // Drops ESC [ and the final m: the 6 bytes of ESC [ 1;4 m leave 1;4.
  sgr::Reader reader(seq.substr(2, seq.size() - 3));
  bool setsSomething = false;
  for (sgr::Code c; reader.next(c);) {
    if (c.code == 0) {
      underline_ = reverse_ = background_ = false;
      active_.clear();
      // Codes before a reset no longer count: 1;0 stores nothing, while 1;0;4 is stored whole and
      // its own 0 cancels the 1 on replay.
      setsSomething = false;
      continue;
    }
    setsSomething = true;
    if (c.code == 4) {
      underline_ = c.sub != 0;
    } else if (c.code == 24) {
      underline_ = false;
    } else if (c.code == 7) {
      reverse_ = true;
    } else if (c.code == 27) {
      reverse_ = false;
    } else if ((c.code >= 40 && c.code <= 47) || (c.code >= 100 && c.code <= 107)) {
      background_ = true;
    } else if (c.code == 48) {
      // A 48 whose colour kind is None leaves the flag as it was.
      if (c.colour.kind != sgr::ExtendedColour::Kind::None) background_ = true;
    } else if (c.code == 49) {
      background_ = false;
    }
  }
  if (setsSomething) active_.emplace_back(seq);
}

std::string SgrTracker::reopen() const {
  std::string out;
  for (const auto& s : active_) out += s;
  return out;
}

}  // namespace term
