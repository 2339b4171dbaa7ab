// Outside text read into runs, wrapped by the cell rules and painted: no
// crash, nothing painted past the width, and nothing of the input that
// would drive the terminal (a control character, an escape sequence other
// than colour) in the cells.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "fuzz/shown_text_checks.hpp"
#include "term/screen/paint_runs.hpp"
#include "term/screen/style.hpp"
#include "term/screen/styled_lines.hpp"
#include "term/text/run_wrap.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int width = 1 + data[0] % 90;
  const std::uint8_t flags = data[1];
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const term::ColorFacts facts{term::ColorProfile::Ansi256, true};
  const term::AdaptiveColor colour{"240", "#faebd7"};
  std::uint8_t attrs = 0;
  if (flags & 4) attrs |= term::kUnderline;
  if (flags & 8) attrs |= term::kBold;
  const term::Pen pen = term::resolvePen(facts, attrs, flags & 16 ? &colour : nullptr);

  const term::StyledLines lines = term::readStyledLines(text);
  term::Canvas canvas(100, 4);
  for (std::size_t i = 0; i < lines.size() && i < 64; ++i) {
    const std::vector<term::StyledRun> runs = lines.line(i);
    // Underlined text keeps its spaces from breaking.
    std::vector<term::WrapRun> wrapping;
    for (const term::StyledRun& r : runs)
      wrapping.push_back({.text = r.text, .spacesHold = (flags & 4) != 0});
    for (const term::WrappedLine& wrapped :
         term::wrapRuns(wrapping, width, term::WrapRules::Cells)) {
      std::vector<term::StyledRun> part;
      for (const term::WrapPiece& p : wrapped)
        part.push_back({runs[p.run].text.substr(p.begin, p.end - p.begin), pen});
      if (term::paintRuns(canvas, 0, 0, part, width) > width) std::abort();
      if (fuzz_checks::canvasHoldsControl(canvas)) std::abort();
    }
  }
  return 0;
}
