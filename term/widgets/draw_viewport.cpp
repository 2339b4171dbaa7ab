#include "term/widgets/draw_viewport.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "term/screen/paint_runs.hpp"
#include "term/text/run_wrap.hpp"
#include "term/text/shown_text.hpp"
#include "term/text/width.hpp"

namespace term {
namespace {

// A line's first `cells` cells: the first grapheme that does not fit whole
// ends it (graphemes of no width at the edge stay). The spaces of a tab count
// no cells here, as the tab they stand for counted none where lines are cut
// to the window, before the tab showed as spaces.
std::vector<StyledRun> cutToCells(const std::vector<StyledRun>& runs, int cells,
                                  std::string_view line, const std::vector<std::size_t>& tabs) {
  std::vector<StyledRun> out;
  int used = 0;
  auto tab = tabs.begin();
  for (const StyledRun& r : runs) {
    const auto at = static_cast<std::size_t>(r.text.data() - line.data());
    std::size_t i = 0;
    bool full = false;
    while (i < r.text.size()) {
      if (tab != tabs.end() && *tab == at + i) {
        i += kTabSpaces.size();
        ++tab;
        continue;
      }
      const std::size_t end =
          tab != tabs.end() && *tab < at + r.text.size() ? *tab - at : r.text.size();
      const Fit fit = fitCells(r.text.substr(i, end - i), cells - used);
      used += fit.cells;
      i += fit.bytes;
      if (!fit.whole) {
        full = true;
        break;
      }
    }
    if (i > 0) out.push_back({r.text.substr(0, i), r.pen, r.afterSgr});
    if (full) break;
  }
  return out;
}

}  // namespace

void drawViewport(Canvas& canvas, const Viewport& v, int x, int y, const Style& frameStyle) {
  const int hFrame = frameStyle.horizontalFrameSize();
  // A frame narrower than the window holds the text to its own inside.
  const int frameInside = frameStyle.width - hFrame;
  const int contentWidth =
      std::max(0, frameStyle.width > 0 && frameInside < v.width ? frameInside : v.width);
  const int contentHeight = std::max(0, v.height);
  // Even a window of no rows is one row of blanks.
  const int rows = std::max(1, contentHeight);

  const int innerX = x + frameStyle.padding.left + (frameStyle.left() ? 1 : 0);
  const int innerY = y + frameStyle.padding.top + (frameStyle.top() ? 1 : 0);
  const auto [top, bottom] = v.drawnLines(v.lineCount(), v.yOffset);
  const int cutWidth = v.width;
  const bool cut = v.longestLineWidth > cutWidth && cutWidth != 0;

  int row = 0;
  for (int i = top; i < bottom && row < rows; ++i) {
    const auto n = static_cast<std::size_t>(i);
    std::vector<StyledRun> runs = v.lines->line(n);
    if (cut)
      runs = cutToCells(runs, std::max(0, cutWidth), v.lines->text(n), v.lines->tabSpaces(n));
    if (contentWidth == 0 || runsWidth(runs) <= contentWidth) {
      paintRuns(canvas, innerX, innerY + row++, runs, contentWidth);
      continue;
    }
    std::vector<WrapRun> wrapping;
    wrapping.reserve(runs.size());
    for (const StyledRun& r : runs)
      wrapping.push_back({.text = r.text, .spacesHold = spacesShow(r.pen)});
    std::vector<StyledRun> part;
    for (const WrappedLine& l : wrapRuns(wrapping, contentWidth, WrapRules::Cells)) {
      if (row == rows) break;
      part.clear();
      for (const WrapPiece& p : l)
        part.push_back({runs[p.run].text.substr(p.begin, p.end - p.begin), runs[p.run].pen});
      paintRuns(canvas, innerX, innerY + row++, part, contentWidth);
    }
  }
  frameStyle.drawBorder(canvas, x, y,
                        contentWidth + frameStyle.padding.left + frameStyle.padding.right,
                        rows + frameStyle.padding.top + frameStyle.padding.bottom);
}

}  // namespace term
