#pragma once
// Where the browser stood when a recipe was chosen, so that with --stay it
// starts again there over recipes read afresh.

#include <string>

#include "browser/model.hpp"

namespace app {

struct ReturnPlace {
  std::string category;  // the category shown
  std::string recipe;    // the recipe chosen
};

ReturnPlace placeOf(const browser::model& m);

// Shows `place` in `m`: its category with the recipe highlighted; where the
// recipes read afresh no longer have the recipe there, the first category
// that has it, or else the same category from its first row; the first
// category when none of that is left.
void returnTo(browser::model& m, const ReturnPlace& place);

}  // namespace app
