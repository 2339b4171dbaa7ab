/*
 * Measures text in terminal cells and finds where escape sequences end, so that they count for
 * nothing. displayWidth walks a line byte by byte: an ESC skips as far as escapeSequenceLength
 * says, ASCII is counted directly, and the rest is decoded and measured by charWidth through ICU's
 * character data. dropIncompleteEscapes relies on the same length, then checks whether the
 * sequence found really ended.
 */
#include "term/width.hpp"

#include <unicode/uchar.h>

#include "term/utf8.hpp"

namespace term {

int charWidth(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return 0;
  if (cp < 0x7F) return 1;
  const auto c = static_cast<UChar32>(cp);
  switch (u_charType(c)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_FORMAT_CHAR:
    case U_CONTROL_CHAR:
      return 0;
    default:
      break;
  }
  // Ambiguous-width characters fall to one cell with the rest; only wide and full-width ones take
  // two.
  const auto eaw = static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
  return (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
}

// The result is at least 1, so a caller that steps by it always moves on. For ESC [ 3 1 m the
// final byte is at i + 4 and the length is 5.
std::size_t escapeSequenceLength(std::string_view s, std::size_t i) {
  std::size_t j = i + 1;
  if (j >= s.size()) return 1;
  const auto kind = static_cast<unsigned char>(s[j]);
  if (kind == '[') {
    // Parameter and intermediate bytes, then one final byte. Anything else
    // (a line feed, a stray byte) ends a malformed sequence before it, so a
    // broken sequence can never swallow the next line.
    for (++j; j < s.size(); ++j) {
      const auto b = static_cast<unsigned char>(s[j]);
      if (b >= 0x40 && b <= 0x7E) return j + 1 - i;
      if (b < 0x20 || b > 0x3F) return j - i;
    }
    return s.size() - i;
  }
  if (kind == ']') {
    for (++j; j < s.size(); ++j) {
      if (s[j] == '\a') return j + 1 - i;
      if (s[j] == '\x1b' && j + 1 < s.size() && s[j + 1] == '\\') return j + 2 - i;
      if (s[j] == '\n') return j - i;
    }
    return s.size() - i;
  }
  // ESC and one printable ASCII character; before anything else it stands alone.
  return (kind >= 0x20 && kind <= 0x7E) ? 2 : 1;
}

std::string dropIncompleteEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '\x1b') {
      out.push_back(text[i++]);
      continue;
    }
    const std::string_view seq = text.substr(i, escapeSequenceLength(text, i));
    const auto last = static_cast<unsigned char>(seq.back());
    bool complete = false;
    // The size matters: in a bare ESC [ the last byte is the bracket itself, 0x5B, which lies in
    // the range of final bytes and would pass for one.
    if (seq.size() >= 3 && seq[1] == '[') {
      complete = last >= 0x40 && last <= 0x7E;
    } else if (seq.size() >= 3 && seq[1] == ']') {
      complete = last == '\a' || (seq.size() >= 4 && seq.ends_with("\x1b\\"));
    } else {
      complete = seq.size() == 2 && seq[1] != '[' && seq[1] != ']';
    }
    if (complete) {
      out += seq;
      i += seq.size();
    } else {
      // Steps over the ESC alone, so the bytes after it are looked at again and a complete
      // sequence among them is still kept.
      ++i;
    }
  }
  return out;
}

int displayWidth(std::string_view line) {
  int w = 0;
  for (std::size_t i = 0; i < line.size();) {
    const unsigned char b = static_cast<unsigned char>(line[i]);
    if (b == 0x1B) {
      i += escapeSequenceLength(line, i);
      continue;
    }
    if (b < 0x80) {
      w += (b >= 0x20 && b < 0x7F) ? 1 : 0;
      ++i;
      continue;
    }
    const DecodedChar d = decodeUtf8(line, i);
    w += charWidth(d.cp);
    i += d.len;
  }
  return w;
}

int blockWidth(std::string_view text) {
  int widest = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    // Without a further line feed the count is npos, which substr takes as the rest of the text.
    const int w = displayWidth(text.substr(start, nl == std::string_view::npos ? nl : nl - start));
    if (w > widest) widest = w;
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return widest;
}

}  // namespace term
