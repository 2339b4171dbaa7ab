#pragma once
// One run of one program: start it, wait for its first full frame, move the
// highlight down in the three rhythms the figures need, and read what the
// kernel counted for it.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench/pty/programs.hpp"
#include "bench/pty/pty_process.hpp"

namespace ptybench {

struct Settings {
  int cols = 80;
  int rows = 24;
  // Moves made first, so that every measured move scrolls the list: more than
  // any of the programs shows rows.
  int leadMoves = 25;
  int measuredMoves = 40;
  std::chrono::milliseconds keyGap{30};
  std::chrono::milliseconds burstGap{3};
  int cpuMoves = 400;
  // Longer than one frame at 60 frames a second, so that no program may skip
  // drawing a move: CPU per move is then per drawn move.
  std::chrono::milliseconds cpuGap{20};
  bool dump = false;  // print the screens the checks look at
  // Only the first full frame: many quick runs when only start-up is in question.
  bool startOnly = false;
};

// One run's figures; a figure is missing when the program did not get there.
struct RunFigures {
  std::optional<double> firstFrameMs;
  // Processor time of the process from the fork to the first full frame: the
  // part of the start-up that is the program's own work rather than waiting.
  std::optional<double> firstFrameCpuMs;
  std::optional<double> spacedKeyMs;   // median over the measured moves
  std::optional<double> burstKeyMs;    // median over the measured moves
  std::optional<double> bytesPerMove;  // median over the measured moves
  std::optional<double> cpuMsPerMove;
  std::optional<double> peakRssKib;
  std::optional<double> privateDirtyKib;
  std::vector<std::string> problems;
};

RunFigures measureOnce(const Program& program, const Launch& launch,
                       const std::vector<std::string>& names, const Settings& settings);

}  // namespace ptybench
