#include "browser/model.hpp"

namespace browser {
// Placeholder until message handling lands.
std::pair<model, term::Cmd> model::Update(const term::Msg&) const { return {*this, term::Cmd::quit()}; }
}  // namespace browser
