#pragma once
// Reading the system clipboard through whichever clipboard program the host
// has. The program is chosen once, at start, and handed to the fields that
// paste; every paste runs it again.

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "term/sys/result.hpp"

namespace term {

// The file a program name stands for; empty when there is none.
using ProgramLookup = std::function<std::string(const std::string& name)>;

// What the choice of a clipboard program looks at. The program looks along
// PATH and at WAYLAND_DISPLAY; a test hands in its own folder of programs and
// display, and leaves the process's environment alone.
struct ClipboardHost {
  ProgramLookup lookPath;
  std::string waylandDisplay;  // empty: not set, or set empty
};
ClipboardHost systemClipboardHost();

struct ClipboardProgram {
  std::vector<std::string> argv;
  // The Windows clipboard reader ends its output with CR LF.
  bool dropLastTwoBytes = false;
  // Where argv[0] is looked for again at each paste.
  ProgramLookup lookPath;
};

// Shared by every copy of the field that holds it; null when the host has none.
using ClipboardChoice = std::shared_ptr<const ClipboardProgram>;

ClipboardChoice chooseClipboard(const ClipboardHost& host = systemClipboardHost());

// Runs the clipboard program and returns its standard output.
// Stops early (as a failure) when `stop` is requested.
Result<std::string> readClipboard(const ClipboardChoice& program, std::stop_token stop = {});

}  // namespace term
