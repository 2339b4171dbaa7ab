#pragma once
// The fixed pieces of the screen around the two viewports: the browser
// panel's header and footer and the code panel's title. Each draws from frame
// cell (x, y) and returns the rows it took.

#include <string_view>

#include "browser/model.hpp"
#include "render/palette.hpp"
#include "term/screen/canvas.hpp"

namespace render {

// Title, tab row (or search row), divider, two help lines, divider: 8 rows
// unless a category name wraps inside its cell.
int drawHeader(const browser::model& m, const Palette& p, term::Canvas& c, int x, int y);

// Divider and the box with the highlighted recipe's name and description:
// 8 rows, more when the description needs more than the box's rows.
int drawFooter(const browser::model& m, const Palette& p, term::Canvas& c, int x, int y);

// The code panel's title: 3 rows, with the back button unless the panels
// stand side by side.
int drawCodeHeader(const browser::model& m, const Palette& p, term::Canvas& c, int x, int y);

// The three rows of a panel title: the boxed text sitting on a rule that spans
// the panel between two corners.
int drawTitleRow(const browser::model& m, const Palette& p, term::Canvas& c, int x, int y,
                 std::string_view title);

// "├", width − 2 times "─", "┤".
void drawDivider(const browser::model& m, term::Canvas& c, int x, int y);

}  // namespace render
