#include "term/text/safe_text.hpp"

#include <cstring>

#include "term/text/plain_text.hpp"
#include "term/text/shown_text.hpp"

namespace term {

SafeText SafeText::copiedTo(char* place) const {
  if (text_.empty()) return {};
  std::memcpy(place, text_.data(), text_.size());
  return SafeText({place, text_.size()});
}

SafeString cleanText(std::string_view text) {
  return SafeString(shownText(plainText(text)));
}

}  // namespace term
