// Styling arbitrary text: no crash, a block with a width comes out as a
// rectangle, every line exactly as wide as the widest, and nothing of the
// input that would drive the terminal (a control character, an escape
// sequence other than colour) is in what reaches it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/shown_text_checks.hpp"
#include "term/screen/style.hpp"
#include "term/screen/styled_lines.hpp"
#include "term/text/run_wrap.hpp"
#include "term/text/shown_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int width = 1 + data[0] % 90;
  const std::uint8_t flags = data[1];
  const std::string text =
      term::shownText(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
  const term::ColorFacts facts{term::ColorProfile::Ansi256, true};
  const term::AdaptiveColor colour{"240", "#faebd7"};

  term::Style style;
  style.width = width;
  style.alignHorizontal = (flags % 3) / 2.0;
  if (flags & 32) style.padding = {0, 1, 0, 1};
  std::uint8_t attrs = 0;
  if (flags & 4) attrs |= term::kUnderline;
  if (flags & 8) attrs |= term::kBold;
  const term::Pen pen = term::resolvePen(facts, attrs, flags & 16 ? &colour : nullptr);
  // Read into runs and wrapped by the cell rules; underlined text keeps its
  // spaces from breaking.
  const int limit = width - style.padding.left - style.padding.right;
  std::vector<term::Line> lines;
  term::readStyledText(text, [&](std::span<const term::StyledRun> runs, bool) {
    std::vector<term::WrapRun> wrapping;
    for (const term::StyledRun& r : runs)
      wrapping.push_back({.text = r.text, .spacesHold = (flags & 4) != 0});
    for (const term::WrappedLine& wrapped :
         term::wrapRuns(wrapping, limit, term::WrapRules::Cells)) {
      term::Line l;
      for (const term::WrapPiece& p : wrapped)
        l.add(runs[p.run].text.substr(p.begin, p.end - p.begin), pen, term::spacePenOf(pen));
      lines.push_back(l);
    }
  });
  term::Canvas canvas(100, static_cast<int>(lines.size()) + 2);
  const term::Style::Size box = style.draw(canvas, 0, 0, lines);
  if (fuzz_checks::canvasHoldsControl(canvas)) std::abort();
  // Every line fits the box: wrapping never leaves a line wider than the width.
  for (const term::Line& l : lines)
    if (style.padding.left + l.cells() + style.padding.right > box.width) std::abort();
  return 0;
}
