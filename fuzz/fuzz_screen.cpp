// Outside bytes (a child's output with its colours) put into cells and written
// out again: no crash, and what reaches the terminal is only the rasterizer's
// own control sequences around printable text. Two frames, so that the diff
// path runs as well as the full one. The text is walked cluster by cluster
// too: every cluster is at least a byte and at most the bound, and the walk
// covers the text exactly.
//
// Bytes F8-FF are never UTF-8; each stands for a piece of an emoji sequence
// or a cluster of another kind, so that random input joins them often.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "term/screen/paint_runs.hpp"
#include "term/screen/rasterizer.hpp"
#include "term/screen/styled_lines.hpp"
#include "term/text/grapheme.hpp"

namespace {

// Every ESC starts a sequence the rasterizer writes (CSI, or the reverse index
// ESC M that scrolls a region down), and no other C0 or C1 control appears
// except CR and LF.
void checkOutput(std::string_view out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (b == 0x1B) {
      if (i + 1 >= out.size() || (out[i + 1] != '[' && out[i + 1] != 'M')) std::abort();
      continue;
    }
    if (b < 0x20 && b != '\r' && b != '\n') std::abort();
    // A C1 control in UTF-8 is C2 80-9F.
    if (b == 0xC2 && i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(out[i + 1]) <= 0x9F)
      std::abort();
  }
}

constexpr std::string_view kPieces[] = {
    "\uFE0F",                // emoji presentation
    "\u200D",                // zero width joiner
    "\U0001F468",            // an emoji
    "\U0001F1E9",            // a regional indicator
    "\u0301",                // a combining mark
    "\u1100\u1161",          // Hangul jamo: leading, vowel
    "\u2600",                // a narrow emoji
    "\U000E0067\U000E007F",  // a tag and the cancel tag
};

std::string withPieces(std::string_view raw) {
  std::string out;
  for (const char c : raw) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0xF8) {
      out += kPieces[b - 0xF8];
    } else {
      out += c;
    }
  }
  return out;
}

void checkClusters(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const term::Grapheme g = term::graphemeAt(text, i);
    if (g.length < 1 || g.length > term::kLongestGrapheme || i + g.length > text.size())
      std::abort();
    if (g.width < 0 || g.width > 2 || g.codePointWidth < 0) std::abort();
    const std::string_view cluster = text.substr(i, g.length);
    if (term::graphemePrefix(cluster, 20) > 20) std::abort();
    i += g.length;
  }
}

// The text read into lines of runs, as the code panel reads a dry run, and
// every line painted from the left edge.
void paint(term::Canvas& canvas, std::string_view text) {
  const term::StyledLines lines = term::readStyledLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i)
    term::paintRuns(canvas, 0, static_cast<int>(i), lines.line(i), canvas.width());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int width = 1 + data[0] % 40;
  const int height = 1 + data[1] % 12;
  const std::string expanded =
      withPieces(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
  const std::string_view text(expanded);
  checkClusters(text);
  const std::size_t half = text.size() / 2;

  term::Rasterizer r;
  term::Canvas canvas;
  std::string out;
  canvas.resize(width, height);
  paint(canvas, text.substr(0, half));
  r.render(canvas, out);
  checkOutput(out);
  out.clear();
  canvas.clear();
  paint(canvas, text.substr(half));
  r.render(canvas, out);
  checkOutput(out);
  return 0;
}
