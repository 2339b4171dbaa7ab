#pragma once
// Reading the system clipboard through whichever clipboard program the host
// has. The program is chosen once; every paste runs it again.

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "term/result.hpp"

namespace term {

struct ClipboardProgram {
  std::vector<std::string> argv;
  // The Windows clipboard reader ends its output with CR LF.
  bool dropLastTwoBytes = false;
};

// Looks at WAYLAND_DISPLAY and the search path, stores the result for later
// pastes and returns it; nullopt when no clipboard program is known. Main calls
// it once at start; calling it again chooses afresh (tests change PATH).
std::optional<ClipboardProgram> chooseClipboard();

// The stored choice, choosing now if nothing has chosen yet.
std::optional<ClipboardProgram> clipboardProgram();

// Runs the clipboard program and returns its standard output.
// Stops early (as a failure) when `stop` is requested.
Result<std::string> readClipboard(const std::optional<ClipboardProgram>& program,
                                  std::stop_token stop = {});

}  // namespace term
