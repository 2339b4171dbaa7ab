#include "term/widgets/viewport.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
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

Viewport Viewport::create(int width, int height) {
  Viewport v;
  v.width = width;
  v.height = height;
  return v;
}

Viewport::Content Viewport::contentOf(std::string_view text) {
  return contentOf(readStyledLines(text));
}

Viewport::Content Viewport::contentOf(StyledLines lines) {
  int longest = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    longest = std::max(longest, lines.widthWithoutTabs(i));
  return {std::make_shared<const StyledLines>(std::move(lines)), longest};
}

void Viewport::setContent(std::string_view text) {
  setContent(contentOf(text));
}

void Viewport::setContent(Content content) {
  lines = std::move(content.lines);
  longestLineWidth = content.longestLineWidth;
  yOffset = offsetForContent(lineCount());
}

int Viewport::offsetForContent(std::size_t count) const {
  // Content that is shorter than the old position shows its last page; otherwise
  // the position is kept, also for unrelated content.
  if (yOffset <= static_cast<int>(count) - 1) return yOffset;
  return lastPageOffset(count);
}

int Viewport::lastPageOffset(std::size_t count) const {
  return std::max(0, static_cast<int>(count) - height + frameStyle.verticalFrameSize());
}

Viewport::LineRange Viewport::drawnLines(std::size_t count, int offset) const {
  const int first = std::max(0, offset);
  const int end = std::min(static_cast<int>(count),
                           std::max(first, offset + height - frameStyle.verticalFrameSize()));
  return {first, end};
}

int Viewport::maxYOffset() const {
  return lastPageOffset(lineCount());
}

void Viewport::setYOffset(int offset) {
  yOffset = std::clamp(offset, 0, maxYOffset());
}

Cmd Viewport::update(const Msg& msg) {
  const auto* mouse = std::get_if<MouseMsg>(&msg);
  if (!mouse || !mouseWheelEnabled || mouse->action != MouseAction::Press) return Cmd::none();
  // Shift turns the wheel sideways, and there is no horizontal scrolling here.
  if (mouse->shift) return Cmd::none();
  const bool hasContent = lineCount() > 0;
  if (mouse->button == MouseButton::WheelUp) {
    if (yOffset > 0 && hasContent) setYOffset(yOffset - mouseWheelDelta);
  } else if (mouse->button == MouseButton::WheelDown) {
    if (yOffset < maxYOffset() && hasContent) setYOffset(yOffset + mouseWheelDelta);
  }
  return Cmd::none();
}

void Viewport::draw(Canvas& canvas, int x, int y) const {
  const int hFrame = frameStyle.horizontalFrameSize();
  const int vFrame = frameStyle.verticalFrameSize();
  const int w = (frameStyle.width > 0 && frameStyle.width < width) ? frameStyle.width : width;
  const int contentWidth = std::max(0, w - hFrame);
  const int contentHeight = std::max(0, height - vFrame);
  // Even a window of no rows is one row of blanks.
  const int rows = std::max(1, contentHeight);

  const int innerX = x + frameStyle.padding.left + (frameStyle.left() ? 1 : 0);
  const int innerY = y + frameStyle.padding.top + (frameStyle.top() ? 1 : 0);
  const auto [top, bottom] = drawnLines(lineCount(), yOffset);
  const int cutWidth = width - hFrame;
  const bool cut = longestLineWidth > cutWidth && cutWidth != 0;

  int row = 0;
  for (int i = top; i < bottom && row < rows; ++i) {
    const auto n = static_cast<std::size_t>(i);
    std::vector<StyledRun> runs = lines->line(n);
    if (cut) runs = cutToCells(runs, std::max(0, cutWidth), lines->text(n), lines->tabSpaces(n));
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
