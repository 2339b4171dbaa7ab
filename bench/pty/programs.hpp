#pragma once
// The four programs the benchmark runs: the browser on the generated recipe
// directory, and the general fuzzy finders fzf, fzy and peco fed the same
// names on standard input.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/pty/screen.hpp"

namespace ptybench {

struct Program {
  std::string name;
  std::string executable;  // a path, or a name looked up on PATH
  std::vector<std::string> args{};
  bool namesOnStdin = false;
  // A build of ours: run from a copy without its debug sections, as a package
  // installs it (the peers are the distribution's stripped binaries).
  bool ourBuild = false;
  // How the first full frame is recognised on the screen, in words...
  std::string fullFrameRule{};
  // ...and as a check, given the names in the order the program lists them.
  std::function<bool(const Screen&, const std::vector<std::string>&)> fullFrame;
  // Typed after the first full frame, before any move is measured; the moves
  // start once `ready` holds.
  std::string keysBeforeMoves{};
  std::string readyRule{};
  std::function<bool(const Screen&, const std::vector<std::string>&)> ready{};
};

// The browser built from `binary`, under `name` in the table.
Program browserProgram(const std::string& name, const std::filesystem::path& binary);

// The browser with its code panel open beside the list: "c" once the first
// frame is in, then the moves once the panel shows the first recipe's dry run
// (the line "dry run of NAME" that the benchmark's stand-in ujust prints).
Program codePanelProgram(const std::string& name, const std::filesystem::path& binary);

// The browser as "ujust-tovrel", then fzf, fzy and peco.
std::vector<Program> benchPrograms(const std::filesystem::path& browser);

}  // namespace ptybench
