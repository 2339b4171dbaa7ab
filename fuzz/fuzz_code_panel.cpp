// Whatever `ujust -n` prints is read into lines of runs, wrapped by the code
// panel's rules and drawn by the code viewport;
// neither may crash, every drawn row must stay exactly as wide as the panel,
// and nothing but colour and line feeds may drive the terminal: no control
// character and no other escape sequence of the output reaches the frame.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "browser/dry_run.hpp"
#include "fuzz/shown_text_checks.hpp"
#include "term/screen/style.hpp"
#include "term/widgets/draw_viewport.hpp"
#include "term/widgets/viewport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view output(reinterpret_cast<const char*>(data), size);

  term::Viewport code = term::Viewport::create(78, 11);
  term::Style frame;
  frame.width = 80;
  frame.border = &term::kNormalBorder;
  frame.sides = {false, true, true, true};
  code.setContent(term::Viewport::contentOf(browser::codePanelLines(output)));
  code.yOffset = static_cast<int>(size % 7);
  term::Canvas canvas(90, 12);
  term::drawViewport(canvas, code, 0, 0, frame);
  if (fuzz_checks::canvasHoldsControl(canvas)) std::abort();
  // The frame's sides stand where they always do, whatever the text was.
  for (int y = 0; y < 11; ++y)
    if (canvas.at(0, y).grapheme() != "│" || canvas.at(79, y).grapheme() != "│") std::abort();
  for (int x = 80; x < 90; ++x)
    if (!canvas.at(x, 5).blank()) std::abort();
  return 0;
}
