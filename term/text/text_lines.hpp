#pragma once

#include <string_view>
#include <vector>

namespace term {

// The lines of a text, split at LF; a text ending in LF has an empty last line
// and the empty text is one empty line. The views point into `text`.
inline std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

}  // namespace term
