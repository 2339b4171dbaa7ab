/*
 * Compares each new frame, row by row, with what the screen is known to show and returns terminal
 * sequences for the differences. The rows kept from one render are the baseline of the next, so
 * the returned bytes must reach the screen in order.
 */
#include "term/frame_writer.hpp"

#include "term/style.hpp"
#include "term/text_lines.hpp"
#include "term/width.hpp"

namespace term {
namespace {

void appendCursorTo(std::string& out, std::size_t row) {
  out += "\x1b[";
  out += std::to_string(row + 1);
  out += ";1H";
}

}  // namespace

void FrameWriter::setSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  repaint_ = true;
}

std::string FrameWriter::render(std::string_view frame) {
  if (haveLast_ && !repaint_ && frame == lastFrame_) return {};

  std::vector<std::string_view> lines = splitLines(frame);
  // With height 3, a frame of 5 lines loses its first 2.
  if (height_ > 0 && lines.size() > static_cast<std::size_t>(height_))
    lines.erase(lines.begin(), lines.end() - height_);

  std::string out;
  if (repaint_) {
    out += "\x1b[2J";
    // The screen is now blank, so every row compares against empty text.
    rows_.clear();
  }
  std::vector<std::string> rows;
  rows.reserve(lines.size());
  for (std::size_t r = 0; r < lines.size(); ++r) {
    std::string row = width_ > 0 ? cutToWidth(lines[r], width_) : std::string(lines[r]);
    const std::string_view before = r < rows_.size() ? std::string_view(rows_[r]) : "";
    if (row != before) {
      appendCursorTo(out, r);
      out += row;
      // A row that fills the terminal leaves the cursor on its last cell;
      // erasing from there would take that cell away.
      if (width_ <= 0 || displayWidth(row) < width_) out += "\x1b[K";
    }
    rows.push_back(std::move(row));
  }
  bool below = false;
  // Going from 5 rows to 3 checks old rows 3 and 4; if both were blank, nothing needs erasing.
  for (std::size_t r = rows.size(); r < rows_.size(); ++r) below = below || !rows_[r].empty();
  if (below) {
    appendCursorTo(out, rows.size());
    out += "\x1b[J";
  }

  rows_ = std::move(rows);
  lastFrame_.assign(frame);
  haveLast_ = true;
  repaint_ = false;
  return out;
}

}  // namespace term
