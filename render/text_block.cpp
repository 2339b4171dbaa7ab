// The wrapped text block of the help lines and the footer, and the divider.

#include <string>
#include <string_view>

#include "browser/text_wrap.hpp"
#include "render/panels.hpp"
#include "term/screen/style.hpp"

namespace render {

std::string renderTextBlockCustom(const browser::model& m, std::string_view text, int margin,
                                  double position) {
  const int cells = static_cast<int>(m.width) - margin;
  return term::placeHorizontal(cells, position, browser::wrap(text, cells));
}

std::string divider(const browser::model& m) {
  std::string out = "├";
  for (std::int64_t i = 0; i < m.width - 2; ++i) out += "─";
  out += "┤";
  return out;
}

}  // namespace render
