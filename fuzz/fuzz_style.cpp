// Styling arbitrary text: no crash, a block with a width comes out as a
// rectangle, every line exactly as wide as the widest, and nothing of the
// input that would drive the terminal (a control character, an escape
// sequence other than colour) is in what reaches it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/shown_text_checks.hpp"
#include "term/screen/style.hpp"
#include "term/text/width.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const bool once = [] {
    term::setColorEnvironmentForTesting(term::ColorProfile::Ansi256, true);
    return true;
  }();
  (void)once;
  const int width = 1 + data[0] % 90;
  const std::uint8_t flags = data[1];
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

  term::Style style;
  style.width(width).alignHorizontal((flags % 3) / 2.0);
  if (flags & 4) style.underline();
  if (flags & 8) style.bold();
  if (flags & 16) style.foreground({"240", "#faebd7"});
  if (flags & 32) style.padding(0, 1, 0, 1);
  const std::string out = style.render(text);
  if (fuzz_checks::holdsControl(out, {.lineFeed = true, .sgr = true})) std::abort();

  int expected = -1;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = out.find('\n', start);
    const int w = term::displayWidth(
        std::string_view(out).substr(start, end == std::string::npos ? end : end - start));
    if (expected < 0) expected = w;
    if (w != expected) std::abort();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return 0;
}
