// The frame's text put into cells gives what a terminal shows for that text:
// every cell the same, character, width, attributes and colours, in colour and
// without, at the sizes the golden frames cover.

#include <gtest/gtest.h>

#include <string>

#include "fixture.hpp"
#include "term/screen/styled_text.hpp"
#include "tests/fixtures/vterm_screen.hpp"

namespace {

// The frame's text as a plain terminal would be given it: from the top-left
// cell, one line per row, each row cleared first.
std::string asTerminalText(const std::string& frame) {
  std::string out = "\x1b[H";
  for (char c : frame) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

TEST(FrameCells, CanvasShowsWhatATerminalShowsForTheFrameText) {
  const int sizes[][2] = {{80, 20}, {80, 24}, {159, 24}, {160, 24}};
  for (bool colour : {false, true}) {
    if (colour)
      render_test::ansi256Dark();
    else
      render_test::noColour();
    for (const auto& s : sizes) {
      for (bool code : {false, true}) {
        auto m = render_test::sizedModel(render_test::smallCatalogue(), s[0], s[1]);
        m.currentTab = 1;
        m.selectedRecipe = 1;
        m.showCode = code;
        // A child's colours in the dry run land in cells with those colours.
        m.codeViewport.setContent("\x1b[1;31mred\x1b[0m plain \x1b[38;2;1;2;3mrgb\x1b[0m\n\tx");
        const std::string frame = m.View();
        fixtures::VtermScreen screen(s[0], s[1]);
        screen.feed(asTerminalText(frame));
        term::Canvas canvas;
        term::paintFrame(frame, s[0], s[1], canvas);
        EXPECT_EQ(screen.canvas(), canvas)
            << s[0] << "x" << s[1] << (code ? " code" : " list") << (colour ? " colour" : "");
        if (code && colour && s[0] < 160) {
          EXPECT_EQ(canvas.at(1, 3).grapheme(), "r");
          EXPECT_EQ(canvas.at(1, 3).pen, (term::Pen{term::kBold, term::Color::index(1), {}}));
          EXPECT_EQ(canvas.at(11, 3).pen.fg, term::Color::rgb(1, 2, 3));
        }
      }
    }
  }
}

}  // namespace
