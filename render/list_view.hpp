#pragma once
// The rows of the recipe list and the list viewport that shows them.

#include <cstddef>
#include <string>

#include "browser/model.hpp"

namespace render {

// Shown as the list's only row when there is no recipe at all.
std::string emptyCatalogueRow();

// Row j of the current list, styled as highlighted or not. j must index the
// current list.
std::string listRow(const browser::model& m, std::size_t j);

// The list viewport drawn with the current list as its content. Only the rows
// the viewport will show are styled; the result is the same as if every row
// had been.
std::string listView(const browser::model& m);

}  // namespace render
