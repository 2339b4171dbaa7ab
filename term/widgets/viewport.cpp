#include "term/widgets/viewport.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "term/text/width.hpp"

namespace term {

Viewport Viewport::create(int width, int height) {
  Viewport v;
  v.width = width;
  v.height = height;
  return v;
}

void Viewport::setContent(std::string text) {
  setTable(LineTable::fromText(std::move(text)));
}

void Viewport::setLines(std::vector<std::string> newLines) {
  if (newLines.empty()) newLines.emplace_back();
  setTable(LineTable::fromLines(newLines));
}

void Viewport::setTable(LineTable table) {
  int longest = 0;
  for (std::size_t i = 0; i < table.size(); ++i)
    longest = std::max(longest, displayWidth(table[i]));
  lines = std::make_shared<const LineTable>(std::move(table));
  longestLineWidth = longest;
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

std::string Viewport::view() const {
  const int hFrame = frameStyle.horizontalFrameSize();
  const int vFrame = frameStyle.verticalFrameSize();
  const auto styleWidth = frameStyle.getWidth();
  const auto styleHeight = frameStyle.getHeight();
  const int w = (styleWidth && *styleWidth < width) ? *styleWidth : width;
  const int h = (styleHeight && *styleHeight < height) ? *styleHeight : height;
  const int contentWidth = std::max(0, w - hFrame);
  const int contentHeight = std::max(0, h - vFrame);

  const auto [top, bottom] = drawnLines(lineCount(), yOffset);

  const int cutWidth = width - hFrame;
  const bool cut = longestLineWidth > cutWidth && cutWidth != 0;
  std::string joined;
  for (int i = top; i < bottom; ++i) {
    if (i > top) joined.push_back('\n');
    const std::string_view line = (*lines)[static_cast<std::size_t>(i)];
    if (cut)
      joined += cutToWidth(line, std::max(0, cutWidth));
    else
      joined += line;
  }

  const std::string contents = Style()
                                   .width(contentWidth)
                                   .height(contentHeight)
                                   .maxHeight(contentHeight)
                                   .maxWidth(contentWidth)
                                   .render(joined);
  Style frame = frameStyle;
  frame.unsetWidth().unsetHeight();
  return frame.render(contents);
}

}  // namespace term
