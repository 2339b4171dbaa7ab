#include "catalogue/loader.hpp"

namespace catalogue {
// Placeholder until the loader lands.
Catalogue loadCatalogue(const std::string&) { return {}; }
Catalogue loadCatalogue() { return loadCatalogue(kRecipeDirectory); }
}  // namespace catalogue
