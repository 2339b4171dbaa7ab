#include "term/text/width.hpp"

#include <unicode/uchar.h>

#include <algorithm>

#include "term/text/escape_sequence.hpp"
#include "term/text/grapheme.hpp"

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
  // Medial vowels and final consonants of the conjoining Hangul jamo join the
  // leading consonant before them into one syllable of two cells; terminals
  // that measure code points give them no width, and so does this (the
  // Hangul Jamo block from U+1160 and Jamo Extended-B).
  if ((cp >= 0x1160 && cp <= 0x11FF) || (cp >= 0xD7B0 && cp <= 0xD7FF)) return 0;
  const auto eaw = static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
  return (eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) ? 2 : 1;
}

std::size_t escapeSequenceLength(std::string_view s, std::size_t i) {
  return escape::sequenceAt(s, i).length;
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
      // A run of ASCII, nearly all of what is measured: each byte before
      // another ASCII byte is a cluster by itself.
      std::size_t end = i;
      int run = 0;
      for (; end < line.size(); ++end) {
        const auto c = static_cast<unsigned char>(line[end]);
        if (c >= 0x80 || c == 0x1B) break;
        run += static_cast<unsigned char>(c - 0x20) < 0x5F ? 1 : 0;
      }
      w += run;
      // The run's last byte, which a mark after it may join, is measured
      // again as a cluster.
      if (end == line.size() || static_cast<unsigned char>(line[end]) < 0x80) {
        i = end;
        continue;
      }
      i = end - 1;
      const auto last = static_cast<unsigned char>(line[i]);
      w -= static_cast<unsigned char>(last - 0x20) < 0x5F ? 1 : 0;
    }
    const Grapheme g = graphemeAt(line, i);
    w += g.width;
    i += g.length;
  }
  return w;
}

Fit fitCells(std::string_view text, int cells) {
  Fit fit;
  while (fit.bytes < text.size()) {
    const std::size_t i = fit.bytes;
    // Printable ASCII before another ASCII byte, nearly all of what is cut,
    // is a grapheme of one byte and one cell.
    if (const auto b = static_cast<unsigned char>(text[i]);
        b >= 0x20 && b < 0x7F &&
        (i + 1 == text.size() || static_cast<unsigned char>(text[i + 1]) < 0x80)) {
      if (fit.cells + 1 > cells) break;
      ++fit.cells;
      ++fit.bytes;
      continue;
    }
    const Grapheme g = graphemeAt(text, i);
    // A cluster that does not fit whole ends the visible part.
    if (fit.cells + g.width > cells) break;
    fit.cells += g.width;
    fit.bytes += g.length;
  }
  fit.whole = fit.bytes == text.size();
  return fit;
}

std::string cutToWidth(std::string_view line, int cells) {
  // Walked in place rather than tokenized: a line may be megabytes long (a dry
  // run printed without a line feed) and only its first cells are kept.
  std::string out;
  int used = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '\x1b') {
      const std::size_t n = escapeSequenceLength(line, i);
      out += line.substr(i, n);
      i += n;
      continue;
    }
    // Escape sequences end every cluster: the text up to the next is cut alone.
    const std::size_t text = std::min(line.find('\x1b', i), line.size()) - i;
    const Fit fit = fitCells(line.substr(i, text), cells - used);
    out += line.substr(i, fit.bytes);
    used += fit.cells;
    i += fit.bytes;
    if (!fit.whole) break;
  }
  for (std::size_t esc = line.find('\x1b', i); esc != std::string_view::npos;
       esc = line.find('\x1b', i)) {
    const std::size_t n = escapeSequenceLength(line, esc);
    out += line.substr(esc, n);
    i = esc + n;
  }
  return out;
}

}  // namespace term
