#pragma once
// Reading the system clipboard through whichever clipboard program the host
// has. The program is chosen once, at start, and handed to the fields that
// paste; every paste runs it again.

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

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

// Runs the clipboard program and returns its standard output.
// Stops early (as a failure) when `stop` is requested.
Result<std::string> readClipboard(const ClipboardChoice& program, std::stop_token stop = {});

}  // namespace term
