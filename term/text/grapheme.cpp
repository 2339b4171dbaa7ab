#include "term/text/grapheme.hpp"

#include "term/text/utf8.hpp"
#include "term/text/width.hpp"

namespace term {

Grapheme graphemeAt(std::string_view text, std::size_t i) {
  const DecodedChar d = decodeUtf8(text, i);
  if (!d.valid) return {.length = 1, .width = 1, .codePointWidth = 1, .valid = false};
  const int w = charWidth(d.cp);
  return {.length = d.len == 0 ? 1 : d.len, .width = w, .codePointWidth = w, .valid = true};
}

}  // namespace term
