#include "term/widgets/draw_viewport.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "term/screen/paint_runs.hpp"
#include "term/text/grapheme.hpp"
#include "term/text/run_wrap.hpp"

namespace term {
namespace {

// A line's first `cells` cells: the first grapheme that does not fit whole
// ends it (graphemes of no width at the edge stay).
std::vector<StyledRun> cutToCells(const std::vector<StyledRun>& runs, int cells) {
  std::vector<StyledRun> out;
  int used = 0;
  for (const StyledRun& r : runs) {
    std::size_t i = 0;
    bool full = false;
    while (i < r.text.size()) {
      if (const auto b = static_cast<unsigned char>(r.text[i]);
          b >= 0x20 && b < 0x7F &&
          (i + 1 == r.text.size() || static_cast<unsigned char>(r.text[i + 1]) < 0x80)) {
        if (used + 1 > cells) {
          full = true;
          break;
        }
        ++used;
        ++i;
        continue;
      }
      const Grapheme g = graphemeAt(r.text, i);
      if (used + g.width > cells) {
        full = true;
        break;
      }
      used += g.width;
      i += g.length;
    }
    if (i > 0) out.push_back({r.text.substr(0, i), r.pen, r.afterSgr});
    if (full) break;
  }
  return out;
}

// Tabs as four spaces each, in copies that `store` keeps.
std::vector<StyledRun> expandTabs(const std::vector<StyledRun>& runs,
                                  std::vector<std::string>& store) {
  store.reserve(runs.size());
  std::vector<StyledRun> out = runs;
  for (StyledRun& r : out) {
    if (r.text.find('\t') == std::string_view::npos) continue;
    std::string& s = store.emplace_back();
    for (char c : r.text) {
      if (c == '\t')
        s += "    ";
      else
        s += c;
    }
    r.text = s;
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
    std::vector<StyledRun> runs = v.lines->line(static_cast<std::size_t>(i));
    if (cut) runs = cutToCells(runs, std::max(0, cutWidth));
    std::vector<std::string> expanded;
    runs = expandTabs(runs, expanded);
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
