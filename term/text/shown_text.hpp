#pragma once
// Text from anywhere made ready to be put into cells: a tab becomes four
// spaces, controls and escape sequences other than colour show as U+FFFD, and
// CR LF becomes LF.

#include <string>
#include <string_view>

namespace term {

std::string shownText(std::string_view text);

// True when shownText would leave the text as it is because it holds only
// printable ASCII (then its cells are its bytes), which is the common case
// that needs no copy.
bool shownAsIs(std::string_view text);

}  // namespace term
