#pragma once
// The finder while it is open: its field takes every printable key ("q"
// too); Up, Down and the paging keys move the highlight; Enter runs the
// highlighted recipe; Esc closes it; Ctrl+C quits.

#include "browser/model.hpp"
#include "term/runtime/cmd.hpp"
#include "term/runtime/msg.hpp"

namespace browser {

// Its field's prompt, and the width of its text: room is left on the row
// for the count of matches.
inline constexpr std::string_view kFinderPrompt = "/ ";
inline constexpr int kFinderTextCells = 55;

// Opens it, empty and focused, the recipes run lately first. The first
// opening folds the catalogue's texts for every query after. Returns the
// fields' commands: the search field's blink cancelled, the finder's started.
term::Cmd openFinder(model& m);
// Returns the command that cancels the finder field's blink.
term::Cmd closeFinder(model& m);

// A key while the finder is open.
term::Cmd finderKey(model& m, const term::KeyMsg& key);

// Any other message while it is open: the field's blink and paste.
term::Cmd finderStep(model& m, const term::Msg& msg);

}  // namespace browser
