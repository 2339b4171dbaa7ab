#include "browser/model.hpp"

namespace browser {
// Placeholder until the dry-run preview lands.
void fetchRecipeCode(model&) {}
}  // namespace browser
