#pragma once
// Turns frames (the text View returns) into the bytes that bring the screen
// from the last frame to the new one. Only rows that changed are written:
// cursor to the row, the row's text cut at the terminal width, then erase to
// the end of the row. A frame taller than the terminal shows its last rows;
// rows below a shorter frame are erased.
//
// The screen is assumed blank at the start (the alternate screen has just been
// erased), so blank rows of the first frame cost nothing.

#include <string>
#include <string_view>
#include <vector>

namespace term {

class FrameWriter {
 public:
  // 0 means unknown: no cutting and no limit on rows. A change of size makes
  // the next frame repaint the whole screen, because the terminal may have
  // moved or lost what it showed.
  void setSize(int width, int height);

  // The screen no longer shows what was written (it was erased, or someone
  // else drew on it): the next frame is written whole.
  void invalidate() { repaint_ = true; }

  // The bytes to write for this frame; empty when the screen needs no change.
  std::string render(std::string_view frame);

 private:
  int width_ = 0;
  int height_ = 0;
  bool repaint_ = false;
  bool haveLast_ = false;
  std::string lastFrame_;
  std::vector<std::string> rows_;  // what each screen row shows now
};

}  // namespace term
