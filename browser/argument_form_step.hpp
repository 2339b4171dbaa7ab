#pragma once
// The argument form within Update: `a` opens it for the highlighted recipe,
// and while it is open it takes the keys and the mouse.

#include <optional>

#include "browser/model.hpp"
#include "term/runtime/cmd.hpp"
#include "term/runtime/msg.hpp"

namespace browser {

// Handles `msg` where the form has it: `a` with the list panel shown and the
// search field not focused opens the form; while it is open every key and
// mouse message is the form's (Enter with a complete form chooses the recipe
// with its arguments and quits). Other messages (window sizes, timers) reach
// the form's field and go on to Update too: nullopt, with the field's command
// in `fieldCmd`.
std::optional<term::Cmd> argumentFormStep(model& m, const term::Msg& msg, term::Cmd& fieldCmd);

}  // namespace browser
