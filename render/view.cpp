#include "browser/model.hpp"

namespace browser {
// Placeholder until screen composition lands.
std::string model::View() const { return "\n  Initializing..."; }
}  // namespace browser
