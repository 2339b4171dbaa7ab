#include "term/widgets/viewport.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "term/screen/styled_text.hpp"
#include "term/text/shown_text.hpp"
#include "term/text/width.hpp"
#include "term/text/word_wrap.hpp"

namespace term {

Viewport Viewport::create(int width, int height) {
  Viewport v;
  v.width = width;
  v.height = height;
  return v;
}

Viewport::Content Viewport::contentOf(std::string text) {
  LineTable table = LineTable::fromText(std::move(text));
  int longest = 0;
  for (std::size_t i = 0; i < table.size(); ++i)
    longest = std::max(longest, displayWidth(table[i]));
  return {std::make_shared<const LineTable>(std::move(table)), longest};
}

void Viewport::setContent(std::string text) {
  setContent(contentOf(std::move(text)));
}

void Viewport::setContent(Content content) {
  lines = std::move(content.lines);
  longestLineWidth = content.longestLineWidth;
  yOffset = offsetForContent(lineCount());
}

void Viewport::setLines(std::vector<std::string> newLines) {
  if (newLines.empty()) newLines.emplace_back();
  setTable(LineTable::fromLines(newLines));
}

void Viewport::setTable(LineTable table) {
  int longest = 0;
  for (std::size_t i = 0; i < table.size(); ++i)
    longest = std::max(longest, displayWidth(table[i]));
  setContent(Content{std::make_shared<const LineTable>(std::move(table)), longest});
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

  Pen pen;
  int row = 0;
  for (int i = top; i < bottom && row < rows; ++i) {
    const std::string_view line = (*lines)[static_cast<std::size_t>(i)];
    if (!cut && shownAsIs(line)) {
      paintStyledLine(canvas, innerX, innerY + row++, line, contentWidth, pen);
      continue;
    }
    std::string shown =
        shownText(cut ? cutToWidth(line, std::max(0, cutWidth)) : std::string(line));
    if (contentWidth > 0 && displayWidth(shown) > contentWidth)
      shown = wordWrap(shown, contentWidth);
    for (std::size_t start = 0; row < rows;) {
      const std::size_t nl = shown.find('\n', start);
      const std::string_view part = std::string_view(shown).substr(
          start, nl == std::string::npos ? std::string::npos : nl - start);
      paintStyledLine(canvas, innerX, innerY + row++, part, contentWidth, pen);
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
  }
  frameStyle.drawBorder(canvas, x, y,
                        contentWidth + frameStyle.padding.left + frameStyle.padding.right,
                        rows + frameStyle.padding.top + frameStyle.padding.bottom);
}

}  // namespace term
