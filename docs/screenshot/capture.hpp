#pragma once
// Runs a program in a pseudo-terminal of a fixed size and keeps the screen it
// draws, read through libvterm: the characters of every cell with their
// colours (as RGB) and attributes.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace screenshot {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Cell {
  std::string text;  // UTF-8; empty for the right half of a wide character
  int width = 1;
  Rgb fg, bg;
  bool bold = false, italic = false, underline = false;
  bool operator==(const Cell&) const = default;
};

struct Grid {
  int cols = 0, rows = 0;
  std::vector<Cell> cells;  // row by row
  Rgb defaultBg;
  const Cell& at(int col, int row) const {
    return cells[static_cast<std::size_t>(row * cols + col)];
  }
  std::string rowText(int row) const;
};

struct Run {
  std::filesystem::path binary;
  std::filesystem::path recipes;  // seen at the recipe directory
  std::vector<std::string> env;   // NAME=value, the whole environment
  int cols = 80, rows = 24;
  Rgb defaultFg, defaultBg;
};

// Starts the program (in a private mount namespace, see tests/fixtures/recipe_namespace.hpp)
// and reads its output until `ready` holds for the screen
// and then the program has been quiet for `quiet`; fails after `limit`.
// The program is ended afterwards.
Grid capture(const Run& run, const std::function<bool(const Grid&)>& ready,
             std::chrono::milliseconds quiet, std::chrono::milliseconds limit);

}  // namespace screenshot
