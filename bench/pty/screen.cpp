/*
 * Wraps a libvterm terminal. Bytes from the program go in through feed, and the rows can then be
 * read back as text or searched. Answers to the program's queries and the bytes of pressed keys
 * leave by one path, onOutput, which calls reply_.
 */
#include "bench/pty/screen.hpp"

#include <vterm.h>

#include <cstdint>

#include "tests/fixtures/vterm_row.hpp"

namespace ptybench {

// vterm_new takes rows before columns, the reverse of this constructor.
Screen::Screen(int cols, int rows, std::function<void(std::string_view)> reply)
    : cols_(cols), rows_(rows), reply_(std::move(reply)), vt_(vterm_new(rows, cols)) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  // libvterm keeps this pointer for its callbacks, so the object must stay at its address.
  vterm_output_set_callback(vt_, &Screen::onOutput, this);
}

Screen::~Screen() {
  // Frees the screen too, which belongs to the terminal.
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
  if (r < 0 || r >= rows_) return {};
  return fixtures::vtermRowText(screen_, r, cols_);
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
