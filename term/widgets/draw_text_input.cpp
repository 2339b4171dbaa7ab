/*
 * Paints a text field from left to right, each print starting at the column the one before
 * returned. The cursor gets a cell even when hidden: its cluster, or a blank past the last
 * character.
 */
#include "term/widgets/draw_text_input.hpp"

#include <string_view>

#include "term/text/utf8.hpp"

namespace term {
namespace {

// Code points of the value as the canvas takes them: whole clusters.
int drawChars(Canvas& canvas, int x, int y, std::u32string_view chars, const Pen& pen) {
  return canvas.print(x, y, toUtf8(chars), pen);
}

}  // namespace

int drawTextInput(Canvas& canvas, const TextInput& field, int x, int y, bool attributes) {
  const TextInput::VisiblePart shown = field.visiblePart();
  const std::u32string_view all = shown.chars;
  const std::size_t cursor = shown.cursor;
  const std::size_t end = all.size();
  const std::size_t cursorEnd = shown.cursorEnd;

  x = canvas.print(x, y, field.prompt, Pen{});
  x = drawChars(canvas, x, y, all.substr(0, cursor), Pen{});
  const Pen cursorPen =
      field.focused && field.cursorVisible && attributes ? Pen{kReverse, {}, {}} : Pen{};
  x = drawChars(canvas, x, y, shown.cursorInside ? all.substr(cursor, cursorEnd - cursor) : U" ",
                cursorPen);
  if (shown.cursorInside)
    x = drawChars(canvas, x, y, all.substr(cursorEnd, end - cursorEnd), Pen{});
  // The filling only advances the column. With visibleWidth 10 and 4 columns shown, a cursor past
  // the text takes 4 + 1 + 6 = 11 and one inside it 4 + 6 + 1 = 11.
  if (shown.width <= field.visibleWidth)
    x += field.visibleWidth - shown.width + (shown.cursorInside ? 1 : 0);
  return x;
}

}  // namespace term
