// Draws docs/screenshot.svg: the real program on the bundled sample recipes,
// in an 80x24 pseudo-terminal read through libvterm, with a fixed environment
// (a 256-colour terminal that says it takes 24-bit colour and answers no
// colour query), after the first full frame and a quiet moment.
//
//   screenshot --binary PROGRAM --source SOURCE_DIR --out FILE
//
// The samples are SOURCE_DIR/examples/just, seen at the recipe directory in a
// private mount namespace (so it needs root), and the sample ujust of
// SOURCE_DIR/examples/bin is first on PATH. The same inputs give the same
// picture, byte for byte.

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "docs/screenshot/capture.hpp"
#include "docs/screenshot/svg.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

int usage() {
  std::fprintf(stderr, "usage: screenshot --binary PROGRAM --source SOURCE_DIR --out FILE\n");
  return 2;
}

// The first full frame: the footer names the highlighted recipe and the
// panel's bottom edge is drawn on the last row.
bool fullFrame(const screenshot::Grid& grid) {
  if (grid.rowText(grid.rows - 1).rfind("└", 0) != 0) return false;
  for (int y = 0; y < grid.rows; ++y) {
    if (grid.rowText(y).find("Selected: ") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path binary, source, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--binary") == 0) {
      binary = argv[i + 1];
    } else if (std::strcmp(argv[i], "--source") == 0) {
      source = argv[i + 1];
    } else if (std::strcmp(argv[i], "--out") == 0) {
      out = argv[i + 1];
    } else {
      return usage();
    }
  }
  if (binary.empty() || source.empty() || out.empty() || argc % 2 == 0) return usage();

  screenshot::Run run;
  run.binary = fs::absolute(binary);
  run.recipes = fs::absolute(source / "examples" / "just");
  run.env = {
      "TERM=xterm-256color",
      "COLORTERM=truecolor",
      "LANG=C.UTF-8",
      "PATH=" + fs::absolute(source / "examples" / "bin").string() +
          ":/usr/local/bin:/usr/bin:/bin",
  };
  run.defaultFg = {0xd0, 0xd0, 0xd0};
  run.defaultBg = {0x1c, 0x1c, 0x1c};
  try {
    const screenshot::Grid grid = screenshot::capture(run, fullFrame, 500ms, 20s);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << screenshot::toSvg(grid);
    if (!file.flush()) {
      std::fprintf(stderr, "screenshot: cannot write %s\n", out.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screenshot: %s\n", e.what());
    return 1;
  }
  return 0;
}
