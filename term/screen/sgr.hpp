#pragma once
// SGR (select graphic rendition) in both directions: reading the parameters of
// a sequence into a pen, and writing the shortest sequence that takes the
// terminal from one pen to another.

#include <string>
#include <string_view>

#include "term/screen/cell.hpp"

namespace term {

// Applies the parameters of one ESC [ ... m (the bytes between "[" and "m").
// Parameters it does not know are skipped.
void applySgr(Pen& pen, std::string_view params);

// Appends ESC [ ... m changing `from` into `to`, choosing between changing
// only what differs and resetting first, whichever is shorter; nothing when
// the pens are equal.
void appendPenChange(std::string& out, const Pen& from, const Pen& to);

}  // namespace term
