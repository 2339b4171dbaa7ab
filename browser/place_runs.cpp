/*
 * Appends text, blanks and glyph runs to a layout, each with a position and a width in cells. Text
 * and blanks return the column after them, so calls can be chained along a row; empty pieces add
 * no run and leave the column where it was.
 */
#include "browser/place_runs.hpp"

#include "term/text/shown_text.hpp"
#include "term/text/width.hpp"

namespace browser {

std::string_view shownIn(Layout& l, std::string_view text) {
  if (term::shownAsIs(text)) return text;
  // The converted string is a temporary, so the layout keeps it for the returned view to refer to.
  return l.keep(term::shownText(text));
}

int addText(Layout& l, int x, int y, std::string_view text, Ink ink, Ink spaceInk) {
  if (text.empty()) return x;
  // Printable ASCII is a cell per byte; anything else is measured.
  const int cells =
      term::shownAsIs(text) ? static_cast<int>(text.size()) : term::displayWidth(text);
  l.runs.push_back({Run::Kind::Text, x, y, cells, text, ink, spaceInk});
  return x + cells;
}

int addBlanks(Layout& l, int x, int y, int cells, Ink ink) {
  if (cells <= 0) return x;
  l.runs.push_back({Run::Kind::Blanks, x, y, cells, {}, ink, ink});
  return x + cells;
}

void addGlyphs(Layout& l, int x, int y, int cells, std::string_view glyph) {
  if (cells <= 0) return;
  l.runs.push_back({Run::Kind::Glyph, x, y, cells, glyph, Ink::Plain, Ink::Plain});
}

}  // namespace browser
