// The frame drawn into cells is what a terminal shows once the rasterizer has
// written it: every cell the same, character, width, attributes and colours,
// in colour and without, at the sizes the golden frames cover.

#include <gtest/gtest.h>

#include <string>

#include "fixture.hpp"
#include "term/screen/rasterizer.hpp"
#include "tests/fixtures/vterm_screen.hpp"

namespace {

TEST(FrameCells, TheTerminalShowsTheCanvas) {
  const int sizes[][2] = {{80, 20}, {80, 24}, {159, 24}, {160, 24}};
  for (bool colour : {false, true}) {
    const term::ColorFacts facts = colour ? render_test::kAnsi256Dark : render_test::kNoColour;
    for (const auto& s : sizes) {
      for (bool code : {false, true}) {
        auto m = render_test::sizedModel(render_test::smallCatalogue(), s[0], s[1], facts);
        m.currentTab = 1;
        m.selectedRecipe = 1;
        m.showCode = code;
        // A child's colours in the dry run land in cells with those colours.
        m.codeViewport.setContent("\x1b[1;31mred\x1b[0m plain \x1b[38;2;1;2;3mrgb\x1b[0m\n\tx");
        const term::Canvas canvas = render_test::frame(m, s[0], s[1]);
        std::string bytes;
        term::Rasterizer().render(canvas, bytes);
        fixtures::VtermScreen screen(s[0], s[1]);
        screen.feed(bytes);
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
