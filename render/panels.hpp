#pragma once
// The fixed pieces of the screen around the two viewports: the browser panel's
// header and footer, the code panel's title, and the text helpers they share.
// Every piece is a pure function of the model and returns lines joined by LF,
// without a trailing line break.

#include <string>
#include <string_view>

#include "browser/model.hpp"

namespace render {

// Title, tab row (or search row), divider, two help lines, divider: 8 lines
// unless a category name wraps inside its cell.
std::string headerView(const browser::model& m);

// Divider and the box with the highlighted recipe's name and description:
// 8 lines, more when the description needs more than the box's rows.
std::string footerView(const browser::model& m);

// The code panel's title: 3 lines, with the back button unless the panels
// stand side by side.
std::string codeHeaderView(const browser::model& m);

// "├", width − 2 times "─", "┤".
std::string divider(const browser::model& m);

// wrap() to width − margin, then each line placed in that many cells.
std::string renderTextBlockCustom(const browser::model& m, std::string_view text, int margin,
                                  double position);

// The three rows of a panel title: the boxed text sitting on a rule that spans
// the panel between two corners.
std::string titleRow(const browser::model& m, std::string_view title);

}  // namespace render
