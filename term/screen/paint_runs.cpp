#include "term/screen/paint_runs.hpp"

#include <algorithm>

#include "term/text/grapheme.hpp"

namespace term {

int paintRuns(Canvas& canvas, int x, int y, std::span<const StyledRun> runs, int cells) {
  const int end = x + std::max(0, cells);
  int col = x;
  for (const StyledRun& run : runs) {
    const std::string_view text = run.text;
    for (std::size_t i = 0; i < text.size();) {
      // Printable ASCII followed by ASCII, nearly all of what is drawn, is a
      // grapheme of one byte and one cell.
      if (const auto b = static_cast<unsigned char>(text[i]);
          b >= 0x20 && b < 0x7F &&
          (i + 1 == text.size() || static_cast<unsigned char>(text[i + 1]) < 0x80)) {
        if (col + 1 > end || !canvas.put(col, y, text.substr(i, 1), 1, run.pen)) return col;
        ++col;
        ++i;
        continue;
      }
      const Grapheme g = graphemeAt(text, i);
      const std::string_view bytes = g.valid ? text.substr(i, g.length) : "\xEF\xBF\xBD";
      i += g.length;
      // A grapheme of no width (a control, which the text was read without,
      // or a mark whose character stands in the run before, in another pen)
      // has nothing to show.
      if (g.width == 0) continue;
      if (col + g.width > end || !canvas.put(col, y, bytes, g, run.pen))
        return col;  // the first grapheme that does not fit ends what shows
      col += g.width;
    }
  }
  return col;
}

}  // namespace term
