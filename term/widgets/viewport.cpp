/*
 * Keeps a scroll position over shared, immutable lines and moves it with the mouse wheel. Text is
 * read into styled lines and the widest is measured, then setContent swaps both in and settles the
 * offset against the new line count. Wheel presses reach setYOffset, which holds the offset within
 * the last page, whereas new content may leave it further down.
 */
#include "term/widgets/viewport.hpp"

#include <algorithm>
#include <utility>
#include <variant>

namespace term {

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
  // Must follow the swap of lines, as lineCount() reads them.
  yOffset = offsetForContent(lineCount());
}

// With height 5 and offset 8, ten lines keep 8 although the last page starts at 5; six lines give
// 1.
int Viewport::offsetForContent(std::size_t count) const {
  // Content that is shorter than the old position shows its last page; otherwise
  // the position is kept, also for unrelated content.
  if (yOffset <= static_cast<int>(count) - 1) return yOffset;
  return lastPageOffset(count);
}

int Viewport::lastPageOffset(std::size_t count) const {
  return std::max(0, static_cast<int>(count) - height);
}

Viewport::LineRange Viewport::drawnLines(std::size_t count, int offset) const {
  const int first = std::max(0, offset);
  const int end = std::min(static_cast<int>(count), std::max(first, offset + height));
  return {first, end};
}

int Viewport::maxYOffset() const {
  return lastPageOffset(lineCount());
}

void Viewport::setYOffset(int offset) {
  // maxYOffset() is at least 0, so the bounds given to clamp are in order even without content.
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
    // An offset kept past the last page must not pass this test: the clamp would pull it back, and
    // wheeling down would scroll up.
    if (yOffset < maxYOffset() && hasContent) setYOffset(yOffset + mouseWheelDelta);
  }
  return Cmd::none();
}

}  // namespace term
