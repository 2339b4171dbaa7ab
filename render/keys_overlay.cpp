/*
 * Lays out the box that lists the keys, as runs for drawing. The inner width is measured from the
 * table first; borders, entries and closing line are then placed from it. Runs are drawn in the
 * order they are added, and each cell inside the box gets a text or a blank, so nothing of the
 * screen beneath shows through.
 */
#include "render/keys_overlay.hpp"

#include <algorithm>
#include <string_view>

#include "render/place_runs.hpp"
#include "term/text/width.hpp"

namespace render {
namespace {

struct KeyLine {
  std::string_view keys, action;
};

// The README's table of keys, in the same order.
constexpr KeyLine kKeyLines[] = {
    {"Left, Right", "previous or next category (or click a neighbour tab)"},
    {"Up, Down, wheel", "move the highlight"},
    {"click a recipe", "highlight it; a click on the highlighted one runs it"},
    {"PgUp, PgDn", "a page up or down: the code panel when open, else the list"},
    {"Home, End", "to the start or the end, likewise"},
    {"Enter", "run the highlighted recipe (ujust NAME)"},
    {"/", "find by name, alias or description; Esc closes it"},
    {"s", "search the recipe names; Esc leaves the field"},
    {"c", "open or close the code panel: the dry run (wheel scrolls)"},
    {"a", "the argument form of the highlighted recipe; Esc leaves it"},
    {"Ctrl+V", "paste into the search or the finder"},
    {"?", "this list"},
    {"q, Esc, Ctrl+C", "quit without running anything"},
};

constexpr std::string_view kTitle = " Keys ";
constexpr std::string_view kClosing = "Any key closes this list.";
// Cells of the key column. The widest entry, "Up, Down, wheel", takes 15; keys wider than the
// column would run into the actions and make the count of blanks after them negative.
constexpr int kKeyCells = 17;

}  // namespace

Layout keysOverlay(const model& m, int x, int y) {
  Layout l;
  int inner = 0;
  // Only the actions are measured, so the title and the closing line must stay narrower. The
  // longest action has 58 cells: 17 + 58 + 2 gives 77 inside, 79 with the sides.
  for (const KeyLine& k : kKeyLines)
    inner = std::max(inner, kKeyCells + term::displayWidth(k.action));
  inner += 2;                                                   // a blank on either side
  const int rows = static_cast<int>(std::size(kKeyLines)) + 2;  // a blank row, the closing line
  (void)m;
  addGlyphs(l, x, y, 1, "┌");
  addGlyphs(l, x + 1, y, inner, "─");
  // Added after the rule, so that it replaces part of it.
  addText(l, x + 3, y, kTitle, Ink::Title);
  addGlyphs(l, x + 1 + inner, y, 1, "┐");
  int row = y + 1;
  for (const KeyLine& k : kKeyLines) {
    const int end = addText(l, x + 2, row, k.keys, Ink::SelectedName);
    addBlanks(l, x + 1, row, 1, Ink::Plain);
    addBlanks(l, end, row, x + 2 + kKeyCells - end, Ink::Plain);
    const int after = addText(l, x + 2 + kKeyCells, row, k.action, Ink::FooterText);
    addBlanks(l, after, row, x + 1 + inner - after, Ink::Plain);
    ++row;
  }
  addBlanks(l, x + 1, row++, inner, Ink::Plain);
  const int end = addText(l, x + 2, row, kClosing, Ink::Help);
  addBlanks(l, x + 1, row, 1, Ink::Plain);
  addBlanks(l, end, row, x + 1 + inner - end, Ink::Plain);
  // The sides span 13 entries, the blank row and the closing line: 15 rows from y + 1, with the
  // bottom border at y + 16.
  addGlyphColumn(l, x, y + 1, rows, "│");
  addGlyphColumn(l, x + 1 + inner, y + 1, rows, "│");
  addGlyphs(l, x, y + 1 + rows, 1, "└");
  addGlyphs(l, x + 1, y + 1 + rows, inner, "─");
  addGlyphs(l, x + 1 + inner, y + 1 + rows, 1, "┘");
  l.rows = rows + 2;
  l.cells = inner + 2;
  return l;
}

}  // namespace render
