// The bytes that reach the terminal for the browser's commonest frames, pinned
// so that a change in their size shows in review; libvterm confirms that the
// screen then shows the frame.

#include <gtest/gtest.h>

#include <string>

#include "fixture.hpp"
#include "term/screen/rasterizer.hpp"
#include "tests/fixtures/vterm_screen.hpp"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 24;

// Control bytes spelled out, one frame per line.
std::string readable(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\x1b')
      out += "\\e";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out + "\n";
}

browser::model press(browser::model m, const char* key) {
  term::KeyMsg k;
  k.text = key;
  return render::Screen::of(std::move(m)).Update(k).first.model;
}

TEST(FrameBytes, HighlightMoveAndOneRowScroll) {
  browser::model m = browser::initialModelFrom(render_test::numberedCatalogue(30));
  m.colors = {term::ColorProfile::Ansi256, true};
  m = m.Update(term::WindowSizeMsg{kWidth, kHeight}).first;
  const render::Palette palette = render::makePalette(m.colors);
  term::Rasterizer rasterizer;
  fixtures::VtermScreen screen(kWidth, kHeight);
  term::Canvas canvas(kWidth, kHeight);
  const auto draw = [&](const browser::model& model) {
    canvas.clear();
    render::draw(model, palette, canvas);
    std::string bytes;
    rasterizer.render(canvas, bytes);
    screen.feed(bytes);
    EXPECT_EQ(screen.canvas(), canvas) << "the terminal shows the frame";
    return bytes;
  };

  draw(m);
  std::string golden;
  // One row down, the list still.
  m = press(m, "down");
  golden += readable(draw(m));
  // To the last visible row, then one more: the list scrolls by a row.
  for (int i = 0; i < kHeight - 16 - 2; ++i) draw(m = press(m, "down"));
  m = press(m, "down");
  golden += readable(draw(m));
  // And back up past the top row, scrolling the other way.
  for (int i = 0; i < kHeight - 16 - 1; ++i) draw(m = press(m, "up"));
  m = press(m, "up");
  golden += readable(draw(m));
  render_test::expectGoldenBytes("frame_bytes_80x24.ansi256.txt", golden);
}

}  // namespace
