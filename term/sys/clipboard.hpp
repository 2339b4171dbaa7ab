#pragma once
// Reading the system clipboard through whichever clipboard program the host
// has. The program is chosen once, at start, and handed to the fields that
// paste; every paste runs it again.

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "term/sys/process.hpp"
#include "term/sys/result.hpp"

namespace term {

struct ClipboardProgram {
  std::vector<std::string> argv;
  // The Windows clipboard reader ends its output with CR LF.
  bool dropLastTwoBytes = false;
};

// Shared by every copy of the field that holds it; null when the host has none.
using ClipboardChoice = std::shared_ptr<const ClipboardProgram>;

// Looks at WAYLAND_DISPLAY and the search path.
ClipboardChoice chooseClipboard();

struct ClipboardText {
  std::string text;
  bool cut = false;  // the clipboard held more than the limit; the rest was not read
};

// Runs the clipboard program and returns its standard output, at most
// `limit` bytes of it (the program is ended once that much came).
// Stops early (as a failure) when `stop` is requested.
Result<ClipboardText> readClipboard(const ClipboardChoice& program, std::stop_token stop = {},
                                    std::size_t limit = kDefaultOutputLimit);

}  // namespace term
