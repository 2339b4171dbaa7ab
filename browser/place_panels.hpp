#pragma once
// The parts of a frame placed into a layout, each with its top-left cell at
// frame cell (x, y). Each returns the box it took and records its zones.

#include "browser/layout.hpp"
#include "browser/model.hpp"

namespace browser {

// Title, tab row (or search row), divider, two help lines, divider: 8 rows
// unless a category name wraps inside its cell.
Box placeHeader(const model& m, Layout& l, int x, int y);

// The list viewport's frame and the rows of the current list it shows.
Box placeList(const model& m, Layout& l, int x, int y);

// Divider and the box with the highlighted recipe's name and description:
// 8 rows, more when the description needs more than the box's rows.
Box placeFooter(const model& m, Layout& l, int x, int y);

// The code panel is as wide as the browser panel's normal width.
inline constexpr int kCodePanelCells = 80;

// The code panel's title: 3 rows, with the back button unless the panels
// stand side by side.
Box placeCodeTitle(const model& m, Layout& l, int x, int y);

// The code panel: its title, and below it the box the code viewport draws
// the dry run into.
Box placeCodePanel(const model& m, Layout& l, int x, int y);

// The too-small notice: a bordered box with two sentences centred in it.
Box placeTooSmallNotice(const model& m, Layout& l);

}  // namespace browser
