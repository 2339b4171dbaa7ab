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
// opening folds the catalogue's texts for every query after.
void openFinder(model& m);
void closeFinder(model& m);

// A key while the finder is open.
term::Cmd finderKey(model& m, const term::KeyMsg& key);

// Any other message while it is open: the field's blink and paste.
term::Cmd finderStep(model& m, const term::Msg& msg);

}  // namespace browser
