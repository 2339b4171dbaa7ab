/*
 * Appends texts, blanks and border glyphs to a layout as runs, in the order of the calls. Text
 * that must be converted or cut is handed to the layout to keep, and the run gets a view of it;
 * text that passes unchanged stays in the caller's storage, which must outlive the view. The
 * column returned after a text or blanks is the x for the next piece of the row.
 */
#include "render/place_runs.hpp"

#include <algorithm>
#include <utility>

#include "term/text/shown_text.hpp"
#include "term/text/width.hpp"

namespace render {

std::string_view shownIn(Layout& l, std::string_view text) {
  if (term::shownAsIs(text)) return text;
  return l.keep(term::shownText(text));
}

std::string_view cutWithEllipsis(Layout& l, std::string shown, int cells) {
  if (term::displayWidth(shown) <= cells) return l.keep(std::move(shown));
  // One column is held back for the ellipsis: a text 14 wide in 10 cells is cut to 9. With 0
  // cells, max keeps the cut width from becoming negative.
  return l.keep(term::cutToWidth(shown, std::max(0, cells - 1)) + "…");
}

std::string_view cutWithEllipsis(Layout& l, term::SafeText text, int cells) {
  if (term::displayWidth(text) <= cells) return text;
  return l.keep(term::cutToWidth(text, std::max(0, cells - 1)) + "…");
}

int addText(Layout& l, int x, int y, std::string_view text, Ink ink, Ink spaceInk) {
  if (text.empty()) return x;
  // Printable ASCII is a cell per byte; anything else is measured.
  const int cells =
      term::shownAsIs(text) ? static_cast<int>(text.size()) : term::displayWidth(text);
  l.runs.push_back({x, y, cells, Run::Kind::Text, ink, spaceInk, text});
  return x + cells;
}

int addText(Layout& l, int x, int y, std::string_view text, int cells, Ink ink) {
  if (text.empty()) return x;
  l.runs.push_back({x, y, cells, Run::Kind::Text, ink, ink, text});
  return x + cells;
}

int addShown(Layout& l, int x, int y, std::string_view text, Ink ink) {
  // Printable ASCII needs neither a copy nor measuring, since its byte count is its width.
  if (term::shownAsIs(text)) return addText(l, x, y, text, static_cast<int>(text.size()), ink);
  const std::string_view shown = l.keep(term::shownText(text));
  return addText(l, x, y, shown, term::displayWidth(shown), ink);
}

int addBlanks(Layout& l, int x, int y, int cells, Ink ink) {
  if (cells <= 0) return x;
  l.runs.push_back({x, y, cells, Run::Kind::Blanks, ink, ink, {}});
  return x + cells;
}

void addGlyphs(Layout& l, int x, int y, int cells, std::string_view glyph) {
  if (cells <= 0) return;
  l.runs.push_back({x, y, cells, Run::Kind::Glyph, Ink::Plain, Ink::Plain, glyph});
}

void addGlyphColumn(Layout& l, int x, int y, int rows, std::string_view glyph) {
  if (rows <= 0) return;
  // For a column, the run's cell count holds rows, which paint() walks downward from y.
  l.runs.push_back({x, y, rows, Run::Kind::GlyphColumn, Ink::Plain, Ink::Plain, glyph});
}

}  // namespace render
