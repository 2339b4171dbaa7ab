// The search field under any sequence of editing keys and inserted text: no
// crash, and the cursor and the window stay inside the text. (The window keeps
// its indexes while the cursor is inside it, so its width in cells is not
// bounded once zero-width and wide characters mix; only single-width text keeps
// the row at a fixed width, which the unit tests check.)

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/shown_text_checks.hpp"
#include "term/screen/canvas.hpp"
#include "term/widgets/draw_text_input.hpp"
#include "term/widgets/text_input.hpp"

namespace {

const char* const kKeys[] = {"right",         "left",      "alt+right", "ctrl+left",  "alt+b",
                             "alt+backspace", "ctrl+w",    "alt+d",     "alt+delete", "ctrl+k",
                             "ctrl+u",        "backspace", "delete",    "home",       "end",
                             "ctrl+a",        "ctrl+e",    "tab",       "up"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  term::TextInput field;
  field.visibleWidth = 20;
  (void)field.focus();
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t op = data[i++];
    if (op < 0x80) {
      field.update(term::KeyMsg{kKeys[op % std::size(kKeys)], "", false, false});
    } else {
      // Insert the next few bytes as typed text (invalid UTF-8 and controls included).
      const std::size_t n = std::min<std::size_t>(op & 0x0F, size - i);
      const std::string chars(reinterpret_cast<const char*>(data + i), n);
      i += n;
      field.update(term::KeyMsg{chars, chars, false, false});
    }
    if (field.pos > field.value.size()) std::abort();
    if (field.windowStart > field.windowEnd || field.windowEnd > field.value.size()) std::abort();
    term::Canvas canvas(200, 1);
    if (term::drawTextInput(canvas, field, 0, 0, true) != field.cells()) std::abort();
    if (fuzz_checks::canvasHoldsControl(canvas)) std::abort();
  }
  return 0;
}
