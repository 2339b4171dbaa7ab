#pragma once
// The browser's moves between categories and rows, used by Update.

#include "browser/model.hpp"

namespace browser {

enum class Direction { Up, Down, Left, Right };

// The list panel is visible unless the code panel fills the screen.
bool listPanelVisible(const model& m);

// Left/Right: one category, within bounds; a move resets the highlight.
void changeTab(model& m, Direction d);
// Up/Down: one row within the current list; nothing wraps around.
void changeRecipeScroll(model& m, Direction d);

}  // namespace browser
