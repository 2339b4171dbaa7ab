#pragma once
// The parts of a frame placed into a layout, each with its top-left cell at
// frame cell (x, y). Each returns the box it took and records its zones.

#include "browser/model.hpp"
#include "render/layout.hpp"
#include "term/screen/style.hpp"

namespace render {

// Title, tab row (or search row), divider, two help lines, divider: always
// kHeaderRows rows.
Box placeHeader(const model& m, Layout& l, int x, int y);

// The list's side borders and the rows of the current list in its window,
// one row an entry.
Box placeList(const model& m, Layout& l, int x, int y, const ListWindow& window);

// The rows the footer takes for this model: 8, more when the name and the
// description need more than the box's rows, never more than `maxRows`.
int footerRows(const model& m, int maxRows);
// Divider and the box with the highlighted recipe's name and description, in
// footerRows(m, maxRows) rows; a description cut for want of rows ends in "…".
Box placeFooter(const model& m, Layout& l, int x, int y, int maxRows);

// The code panel is as wide as the browser panel's normal width.
inline constexpr int kCodePanelCells = kPanelCells;

// The code panel's title: 3 rows, with the back button unless the panels
// stand side by side.
Box placeCodeTitle(const model& m, Layout& l, int x, int y);

// The code viewport's frame: its sides and bottom edge, below the title.
const term::Style& codeFrame();

// The code panel's text on a terminal of `height` rows: the cells and rows
// inside the code viewport's frame.
struct CodeWindow {
  int cells = 0, rows = 0;
};
CodeWindow codeWindow(int height);

// The code panel, `height` rows: its title, and below it the box the code
// viewport draws the dry run into, in its frame.
Box placeCodePanel(const model& m, Layout& l, int x, int y, int height);

// The too-small notice: a bordered box with two sentences centred in it.
Box placeTooSmallNotice(const model& m, Layout& l);

}  // namespace render
