#pragma once
// Just enough of terminfo to tell whether a terminal has an alternate screen:
// the compiled entry's enter_ca_mode (smcup) string. The entry is outside
// bytes (TERMINFO may point anywhere), so the reader checks every offset
// against the bytes it has.

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace term {

// Whether the compiled terminfo entry `entry` (legacy or 32-bit number
// format) has a non-empty smcup; nullopt when the bytes are no such entry.
std::optional<bool> entryHasAltScreen(std::string_view entry);

// The compiled entry for the terminal named `name`, looked up where ncurses
// looks: TERMINFO, ~/.terminfo, TERMINFO_DIRS, then the system folders.
// Empty when there is none, when it cannot be read, or when the name could
// leave those folders.
using GetenvFunction = char* (*)(const char*);  // std::getenv or a stand-in
std::string readTerminfoEntry(std::string_view name, GetenvFunction env = std::getenv);

// Whether the terminal named by TERM has an alternate screen: not the Linux
// console, nor a terminal whose entry lacks smcup. A terminal without a
// readable entry is taken to have one, as the program always assumed.
bool terminalHasAltScreen(GetenvFunction env = std::getenv);

}  // namespace term
