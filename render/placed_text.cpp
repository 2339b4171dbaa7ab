/*
 * Measures all lines first, then builds the converted strings, and last the styled lines that
 * refer to them.
 */
#include "render/placed_text.hpp"

#include <algorithm>
#include <cmath>

#include "term/text/shown_text.hpp"
#include "term/text/text_lines.hpp"
#include "term/text/width.hpp"

namespace render {

PlacedText::PlacedText(std::string_view text, int cells, double position, const term::Pen& pen) {
  const std::vector<std::string_view> raw = term::splitLines(text);
  std::vector<int> widths;
  widths.reserve(raw.size());
  int widest = 0;
  for (std::string_view line : raw) {
    widths.push_back(term::displayWidth(line));
    widest = std::max(widest, widths.back());
  }
  // Decided by the widest line alone: if it fills the cells, shorter lines get no blanks either.
  const bool room = cells - widest >= 1;
  shown_.reserve(raw.size());
  // All strings are in place before a line refers to one, so growth of the vector cannot move
  // them.
  for (std::string_view line : raw) shown_.push_back(term::shownText(line));
  lines_.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    term::Line line;
    const int gap = cells - widths[i];
    int after = gap;
    if (position >= 1.0) {
      after = 0;
    } else if (position > 0.0) {
      // A gap of 5 at 0.5 rounds 2.5 up to 3 cells after, leaving 2 before.
      after = static_cast<int>(std::lround(gap * position));
    }
    if (room) line.blanks(gap - after, pen);
    line.add(shown_[i], pen);
    if (room) line.blanks(after, pen);
    lines_.push_back(line);
  }
}

}  // namespace render
