// Whatever `ujust -n` prints goes through the wrapper and the code viewport;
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
#include "render/palette.hpp"
#include "term/screen/style.hpp"
#include "term/text/width.hpp"
#include "term/widgets/viewport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool once = [] {
    term::setColorEnvironmentForTesting(term::ColorProfile::TrueColor, true);
    return true;
  }();
  (void)once;
  const std::string_view output(reinterpret_cast<const char*>(data), size);
  const std::string wrapped = browser::codePanelText(output);

  term::Viewport code = term::Viewport::create(80, 12);
  code.frameStyle =
      term::Style().width(80).border(render::palette().normalBorder, {false, true, true, true});
  code.setContent(wrapped);
  code.yOffset = static_cast<int>(size % 7);
  const std::string frame = code.view();
  if (fuzz_checks::holdsControl(frame, {.lineFeed = true, .sgr = true})) std::abort();

  std::size_t start = 0;
  while (start <= frame.size()) {
    const std::size_t end = frame.find('\n', start);
    const std::string_view row =
        std::string_view(frame).substr(start, end == std::string::npos ? end : end - start);
    if (term::displayWidth(row) != 80) std::abort();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return 0;
}
