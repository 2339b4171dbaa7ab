#include "bench/pty/screen.hpp"

#include <vterm.h>

#include <cstdint>

#include "term/text/utf8.hpp"

namespace ptybench {

Screen::Screen(int cols, int rows, std::function<void(std::string_view)> reply)
    : cols_(cols), rows_(rows), reply_(std::move(reply)), vt_(vterm_new(rows, cols)) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  vterm_output_set_callback(vt_, &Screen::onOutput, this);
}

Screen::~Screen() {
  vterm_free(vt_);
}

void Screen::onOutput(const char* bytes, size_t len, void* self) {
  static_cast<Screen*>(self)->reply_(std::string_view(bytes, len));
}

void Screen::feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

void Screen::pressDown() {
  vterm_keyboard_key(vt_, VTERM_KEY_DOWN, VTERM_MOD_NONE);
}

std::string Screen::row(int r) const {
  std::string text;
  if (r < 0 || r >= rows_) return text;
  for (int c = 0; c < cols_;) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
    if (cell.chars[0] == 0) {
      text += ' ';
    } else {
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        term::appendUtf8(text, cell.chars[i]);
      }
    }
    c += cell.width > 0 ? cell.width : 1;
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int Screen::findRow(std::string_view text) const {
  for (int r = 0; r < rows_; ++r) {
    if (row(r).find(text) != std::string::npos) return r;
  }
  return -1;
}

std::string Screen::text() const {
  std::string all;
  for (int r = 0; r < rows_; ++r) all += row(r) + '\n';
  return all;
}

}  // namespace ptybench
