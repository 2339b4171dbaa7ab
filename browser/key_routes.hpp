#pragma once
// Keys and clicks that go elsewhere before the category view's own handling:
// to the keys overlay while it stands, to the finder while it is open, and
// "?", "/" and the paging keys.

#include <optional>
#include <string_view>

#include "browser/model.hpp"
#include "term/runtime/cmd.hpp"
#include "term/runtime/msg.hpp"

namespace browser {

// The command to return at once when the key was taken here; nothing when
// the category view handles it as ever.
std::optional<term::Cmd> routeKey(model& m, const term::KeyMsg& key);

// While the keys overlay stands, a mouse message only closes it (a left
// click) or does nothing; true when the message was taken so.
bool overlayTakesMouse(model& m, const term::MouseMsg& mouse);

// PgUp, PgDn, Home and End: a page, or the whole way, through the code panel
// when it is open, otherwise through the list, whose highlight moves.
bool isPageKey(std::string_view key);
// The highlighted row is in view afterwards, whatever the distance moved.
void pageMove(model& m, std::string_view key);

}  // namespace browser
