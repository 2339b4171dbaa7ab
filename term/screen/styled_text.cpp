#include "term/screen/styled_text.hpp"

#include <algorithm>

#include "term/screen/sgr.hpp"
#include "term/text/utf8.hpp"
#include "term/text/width.hpp"

namespace term {

int paintStyled(Canvas& canvas, int x, int y, std::string_view text) {
  Pen pen;
  int row = y;
  int col = x;
  bool cut = false;
  for (std::size_t i = 0; i < text.size();) {
    const char b = text[i];
    if (b == '\n') {
      ++row;
      col = x;
      cut = false;
      ++i;
      continue;
    }
    if (b == '\x1b') {
      const std::size_t n = escapeSequenceLength(text, i);
      const std::string_view seq = text.substr(i, n);
      if (seq.size() >= 3 && seq[1] == '[' && seq.back() == 'm')
        applySgr(pen, seq.substr(2, seq.size() - 3));
      i += std::max<std::size_t>(1, n);
      continue;
    }
    const DecodedChar d = decodeUtf8(text, i);
    const std::string_view bytes = d.valid ? text.substr(i, d.len) : "\xEF\xBF\xBD";
    i += std::max<std::size_t>(1, d.len);
    if (cut || d.cp < 0x20 || (d.cp >= 0x7F && d.cp < 0xA0)) continue;
    const int w = charWidth(d.cp);
    if (w == 0) {
      canvas.addMark(col, row, bytes);
    } else if (canvas.put(col, row, bytes, w, pen)) {
      col += w;
    } else {
      cut = true;
    }
  }
  return row - y + 1;
}

}  // namespace term

namespace term {

void paintFrame(std::string_view frame, int width, int height, Canvas& canvas) {
  const int rows = static_cast<int>(std::count(frame.begin(), frame.end(), '\n')) + 1;
  const int w = width > 0 ? width : blockWidth(frame);
  const int h = height > 0 ? height : rows;
  if (canvas.width() != w || canvas.height() != h)
    canvas.resize(w, h);
  else
    canvas.clear();
  canvas.setTopRow(std::max(0, rows - h));
  paintStyled(canvas, 0, 0, frame);
}

}  // namespace term
