#pragma once
// The frame as data: what is drawn where, worked out once per frame from the
// model and the terminal size it holds. Drawing only puts these runs into
// cells, and a mouse message is resolved against the zones of the frame that
// was drawn into what Update acts on; nothing is marked in the text and
// nothing is scanned out of it.
//
// A frame with panels is exactly as tall as the terminal and no panel is wider
// than its box: the list gives up rows to a footer that grows, the footer's
// description is cut when even the list's fewest rows would not fit, and text
// wider than its line is broken at the panel's edge or cut with "…". So frame
// cells are screen cells, and a zone lies on the cells it names.

#include <cstdint>
#include <forward_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/model.hpp"
#include "browser/mouse_target.hpp"

namespace render {

// The state every frame is drawn from.
using browser::model;

// What a run is drawn with; the palette turns each into a pen.
enum class Ink : std::uint8_t {
  Plain,            // no colour, no attribute: borders, tab neighbours, arrows
  Title,            // panel titles
  ActiveTab,        // the current category
  ActiveTabSpaces,  // the white space inside it
  SelectedName,     // the highlighted row and the footer's name
  Item,             // the other rows and the empty-catalogue notice
  FooterText,       // "Selected:" and the description
  Help,             // the help lines
  // The finder's rows: descriptions, and what the query matched.
  Description,
  NameMatch,
  SelectedNameMatch,
  DescriptionMatch,
};

// A clickable area from its first cell to its last, both inclusive. For a
// text that spans several rows, the box between its first and last cell,
// which is empty (and contains nothing) when the last cell lies left of the
// first.
struct Zone {
  int startX = 0, startY = 0, endX = 0, endY = 0;

  bool contains(int x, int y) const {
    return startX <= endX && startY <= endY && startX <= x && x <= endX && startY <= y && y <= endY;
  }
  bool operator==(const Zone&) const = default;
};

// A rectangle of cells: a panel, or the part of one a widget draws itself.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

// Something put into cells from (x, y) on: a text (already made fit for
// cells: no controls), `cells` blank cells or `cells` copies of a one-column
// border glyph along the row, or a glyph down a column of `cells` rows.
struct Run {
  enum class Kind : std::uint8_t { Text, Blanks, Glyph, GlyphColumn };
  int x = 0, y = 0;
  int cells = 0;  // the text's width; the count of blanks, glyphs or rows
  Kind kind = Kind::Text;
  Ink ink = Ink::Plain;
  Ink spaceInk = Ink::Plain;  // white space inside a text
  std::string_view text;      // the text, or the glyph
};

// Where the list stands: the entry on its first row, and its rows.
struct ListWindow {
  std::int64_t first = 0;
  int rows = 0;
};

// An entry of the current list as drawn: its index and the zone of its text.
struct ListRow {
  std::int64_t entry = 0;
  Zone zone;
};

struct Layout {
  Layout() = default;
  // Runs may view texts the layout owns, which must not move.
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;
  Layout(Layout&&) = default;
  Layout& operator=(Layout&&) = default;

  // A frame with panels: not the initializing text, not the too-small notice.
  bool panels = false;
  // The frame's size: its rows, and the cells of its widest row.
  int rows = 0;
  int cells = 0;
  // Everything drawn, in the order it is drawn.
  std::vector<Run> runs;

  // Each panel part's box, where shown.
  std::optional<Box> header, list, footer, codeTitle;
  // Boxes the widgets draw themselves into: the search field (its first cell
  // and width), the code viewport (its frame included).
  std::optional<Box> searchField, codeText;
  // The argument form's focused field, which draws itself there.
  std::optional<Box> formField;
  // The finder's field, when it is open.
  std::optional<Box> finderField;

  std::optional<Zone> leftTab, rightTab, textInput, mainViewport, backButton, codeViewport;
  // The entries of the current list drawn, top to bottom, one row each.
  std::vector<ListRow> listRows;
  // The list's window onto the current list: the first entry shown and the
  // rows it has (0 when the list is not shown).
  ListWindow window;

  // The zone of entry j of the current list, when it is drawn whole.
  std::optional<Zone> recipeZone(std::int64_t j) const;

  // What the frame shows at cell (x, y), as Update acts on it.
  browser::MouseTarget targetAt(int x, int y) const;

  // Keeps a text that runs view (a wrapped or cleaned copy) for as long as the
  // layout lives; returns a view of the kept copy.
  std::string_view keep(std::string text);

 private:
  std::forward_list<std::string> kept_;  // nodes never move
};

// The frame of this model on its terminal.
Layout layout(const model& m);

// A frame with panels: the browser panel's width, and its header, the list's
// fewest rows and the footer's fewest, which the smallest terminal the
// browser shows its panels in holds.
inline constexpr int kHeaderRows = 8;
inline constexpr int kMinListRows = 4;
inline constexpr int kMinFooterRows = 8;
inline constexpr int kPanelCells = 80;
static_assert(kHeaderRows + kMinListRows + kMinFooterRows == browser::kMinFrameRows);

// The list's window in the frame of this model: its rows are what the
// terminal leaves between the header and the footer as the footer stands for
// the highlighted recipe, and its first entry is the model's listTop moved
// just far enough to show the highlighted row (or the last page of a list
// that shrank under it). The layout places the list by it, and fitToFrame
// keeps listTop where it puts the list.
ListWindow listWindow(const model& m);

// Puts into the model what its keys need to know of its frame: the list's
// window (listTop moved just far enough to show the highlighted row, and its
// rows) and the code panel's text window. Run after every message, so that
// the next one acts on the frame as it is drawn.
void fitToFrame(model& m);

}  // namespace render
