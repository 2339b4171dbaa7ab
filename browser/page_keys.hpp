#pragma once
// PgUp, PgDn, Home and End: a page, or the whole way, through the code panel
// when it is open, otherwise through the list, whose highlight moves.

#include <string_view>

#include "browser/model.hpp"

namespace browser {

bool isPageKey(std::string_view key);

// The highlighted row is in view afterwards, whatever the distance moved.
void pageMove(model& m, std::string_view key);

}  // namespace browser
