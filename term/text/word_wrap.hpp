#pragma once
// Wraps styled text to a number of cells. Escape sequences (attributes,
// colours, zone markers) take no cells and are all kept. Existing line breaks
// stay; spaces break lines unless they are underlined, in reverse video or on
// a background colour; a hyphen ends its word; a word wider than the limit is
// cut at the limit; attribute runs open at a new break are closed before it
// and reopened after it.

#include <string>
#include <string_view>

namespace term {

// `cells` below 1 leaves the text unchanged. With `spacesBreak` false no space
// breaks a line, as if the whole text were underlined.
std::string wordWrap(std::string_view text, int cells, bool spacesBreak = true);

}  // namespace term
