#pragma once
// Reading the system clipboard through whichever clipboard program the host
// has. The choice is handed to the fields that paste; every paste runs the
// program again.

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
  // No program yet: each paste chooses one first (chooseClipboardWhenPasting).
  bool chooseWhenPasting = false;
};

// Shared by every copy of the field that holds it; null when the host has none.
using ClipboardChoice = std::shared_ptr<const ClipboardProgram>;

// Looks at WAYLAND_DISPLAY and the search path.
ClipboardChoice chooseClipboard();
// The choice put off until a paste: looking the programs up on the search
// path takes dozens of file-system calls, which the program's start need not
// wait for when most sessions never paste.
ClipboardChoice chooseClipboardWhenPasting();

// Runs the clipboard program and returns its standard output.
// Stops early (as a failure) when `stop` is requested.
Result<std::string> readClipboard(const ClipboardChoice& program, std::stop_token stop = {});

}  // namespace term
