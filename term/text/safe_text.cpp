/*
 * Cleans outside text, and makes parts and copies of cleaned text without filtering again, since
 * they keep whole characters.
 */
#include "term/text/safe_text.hpp"

#include <cstring>

#include "term/text/plain_text.hpp"
#include "term/text/shown_text.hpp"

namespace term {

SafeText SafeText::copiedTo(char* place) const {
  // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
  if (text_.empty()) return {};
  std::memcpy(place, text_.data(), text_.size());
  return SafeText({place, text_.size()});
}

SafeText SafeText::part(std::string_view within) const {
  const char* begin = within.data();
  const char* end = begin + within.size();
  if (within.empty() || begin < text_.data() || end > text_.data() + text_.size()) return {};
  const auto continues = [](const char* at) {
    return (static_cast<unsigned char>(*at) & 0xC0) == 0x80;
  };
  const char* const textEnd = text_.data() + text_.size();
  while (begin < end && continues(begin)) ++begin;
  // A character the cut splits at the end is left out whole.
  if (end < textEnd && continues(end)) {
    while (end > begin && continues(end - 1)) --end;
    // Drops the lead byte too: "aé" cut after two bytes leaves "a".
    if (end > begin) --end;
  }
  return SafeText({begin, static_cast<std::size_t>(end - begin)});
}

SafeString cleanText(std::string_view text) {
  // plainText goes first, on the raw bytes.
  return SafeString(shownText(plainText(text)));
}

}  // namespace term
