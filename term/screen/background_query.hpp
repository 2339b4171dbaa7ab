#pragma once
// Asks the terminal for its background colour: an OSC 11 query followed by a
// cursor-position request. A terminal that does not know OSC 11 still answers
// the cursor request, so an answer that begins with it means "unsupported"
// and nobody waits for the full time limit.

#include <chrono>
#include <optional>
#include <string_view>

#include "term/screen/color.hpp"

namespace term {

// Parses the body of an OSC 11 answer, "ESC ] 11 ; rgb:RRRR/GGGG/BBBB" followed
// by BEL or ESC \ (one to four hex digits per component).
std::optional<Rgb> parseBackgroundAnswer(std::string_view answer);

// Writes the query to `outFd` and reads the answer from `inFd`, waiting at
// most `perByte` for each byte. When `inFd` is a terminal, echo and line mode
// are off while waiting and restored afterwards.
std::optional<Rgb> queryBackground(int inFd, int outFd,
                                   std::chrono::milliseconds perByte = std::chrono::seconds(5));

}  // namespace term
