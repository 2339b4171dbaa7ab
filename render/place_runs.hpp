#pragma once
// Adding runs to a layout: texts, blank cells and border glyphs at frame
// cells. Shared by the parts that place the panels.

#include <string>
#include <string_view>

#include "render/layout.hpp"
#include "term/text/safe_text.hpp"

namespace render {

// A text made fit for cells: as it is when it holds only printable ASCII,
// otherwise a copy the layout keeps (tabs as spaces, controls as U+FFFD).
std::string_view shownIn(Layout& l, std::string_view text);

// `shown` (a text made fit for cells) as the layout keeps it, cut to `cells`
// with "…" in its last cell when it is wider.
std::string_view cutWithEllipsis(Layout& l, std::string shown, int cells);
// The same for safe text, which needs no copy when it fits.
std::string_view cutWithEllipsis(Layout& l, term::SafeText text, int cells);

// Puts `text` (already shown) at (x, y); returns the column after it.
int addText(Layout& l, int x, int y, std::string_view text, Ink ink, Ink spaceInk);
inline int addText(Layout& l, int x, int y, std::string_view text, Ink ink) {
  return addText(l, x, y, text, ink, ink);
}
// The same for a text whose width is known.
int addText(Layout& l, int x, int y, std::string_view text, int cells, Ink ink);
// Puts text from outside at (x, y) as shownIn() makes it; returns the column
// after it.
int addShown(Layout& l, int x, int y, std::string_view text, Ink ink);
// `cells` blank cells in `ink`; returns the column after them.
int addBlanks(Layout& l, int x, int y, int cells, Ink ink);
// `cells` copies of a one-column glyph, without colour.
void addGlyphs(Layout& l, int x, int y, int cells, std::string_view glyph);
// The glyph down `rows` rows of column x from row y on.
void addGlyphColumn(Layout& l, int x, int y, int rows, std::string_view glyph);

}  // namespace render
