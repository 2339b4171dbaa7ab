#pragma once
// The finder as drawn: its row in the header (the field and the count of
// matches) and its result rows in the list, each saying why it matched.

#include <cstdint>

#include "browser/model.hpp"
#include "render/layout.hpp"

namespace render {

// The finder's row between the side borders, from frame cell (x, y): the
// field (drawn by the field itself into layout.finderField) and "N of M".
// Returns its rows.
int placeFinderRow(const model& m, Layout& l, int x, int y);

// Entries [top, end) of the finder's results from row y on, one row each,
// `cells` wide from x: the highlight mark, the name, an alias that matched
// in parentheses, then as much of the description as fits; what the query
// matched emphasised. With no result, one row saying so.
void placeFinderRows(const model& m, Layout& l, int x, int y, int cells, int top, int end);

}  // namespace render
