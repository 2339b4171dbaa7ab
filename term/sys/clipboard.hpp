#pragma once
// Reading the system clipboard through whichever clipboard program the host
// has. The choice is handed to the fields that paste; every paste runs the
// program again.

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "term/sys/process.hpp"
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
  // Where argv[0] is looked for again at each paste, and, with no program
  // yet, where each paste chooses one (an empty host: the system's as it is
  // at that paste).
  ClipboardHost host;
  // No program yet: each paste chooses one first (chooseClipboardWhenPasting).
  bool chooseWhenPasting = false;
};

// Shared by every copy of the field that holds it; null when the host has none.
using ClipboardChoice = std::shared_ptr<const ClipboardProgram>;

ClipboardChoice chooseClipboard(const ClipboardHost& host = systemClipboardHost());
// The choice put off until a paste: looking the programs up on the search
// path takes dozens of file-system calls, which the program's start need not
// wait for when most sessions never paste.
ClipboardChoice chooseClipboardWhenPasting(ClipboardHost host = {});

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
