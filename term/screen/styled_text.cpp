#include "term/screen/styled_text.hpp"

#include <algorithm>

#include "term/screen/sgr.hpp"
#include "term/text/grapheme.hpp"
#include "term/text/outside_text.hpp"
#include "term/text/width.hpp"

namespace term {
namespace {

// Applies the sequence at byte i when it is SGR; returns its length.
std::size_t applyEscape(std::string_view text, std::size_t i, Pen& pen) {
  const std::size_t n = escapeSequenceLength(text, i);
  const std::string_view seq = text.substr(i, n);
  if (isSgrSequence(seq)) applySgr(pen, seq.substr(2, seq.size() - 3));
  return std::max<std::size_t>(1, n);
}

}  // namespace

int paintStyled(Canvas& canvas, int x, int y, std::string_view text) {
  Pen pen;
  int row = y;
  for (std::size_t start = 0;; ++row) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    paintStyledLine(canvas, x, row, line, canvas.width() - x, pen);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return row - y + 1;
}

int paintStyledLine(Canvas& canvas, int x, int y, std::string_view line, int cells, Pen& pen) {
  const int end = x + std::max(0, cells);
  int col = x;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '\x1b') {
      i += applyEscape(line, i, pen);
      continue;
    }
    const Grapheme g = graphemeAt(line, i);
    // A cluster of no width (a control character, a mark after a sequence)
    // has nothing to show.
    if (g.width > 0) {
      if (col + g.width > end || !canvas.put(col, y, line.substr(i, g.length), g, pen))
        break;  // the first cluster that does not fit ends what shows
      col += g.width;
    }
    i += g.length;
  }
  // Past the edge only the sequences count, found without walking the
  // characters: a line may be megabytes long.
  for (i = line.find('\x1b', i); i != std::string_view::npos; i = line.find('\x1b', i))
    i += applyEscape(line, i, pen);
  return col;
}

}  // namespace term
