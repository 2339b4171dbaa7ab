#include "catalogue/unicode_trim.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace catalogue {
namespace {

// The white-space characters of ASCII (tab, line feed, vertical tab, form
// feed, carriage return, space): answered here, since nearly every line ends
// in ASCII and the property look-up is the costly part of the trim.
bool isAsciiWhiteSpace(std::uint8_t b) {
  return b == ' ' || (b >= '\t' && b <= '\r');
}

}  // namespace

std::string_view trimUnicodeSpace(std::string_view text) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int64_t>(text.size());

  std::int64_t begin = 0;
  while (begin < length) {
    if (s[begin] < 0x80) {
      if (!isAsciiWhiteSpace(s[begin])) break;
      ++begin;
      continue;
    }
    std::int64_t next = begin;
    UChar32 c;
    U8_NEXT(s, next, length, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  std::int64_t end = length;
  while (end > begin) {
    if (s[end - 1] < 0x80) {
      if (!isAsciiWhiteSpace(s[end - 1])) break;
      --end;
      continue;
    }
    // Step back over one code point inside a window of at most one sequence,
    // which keeps the offsets small whatever the text's length.
    const std::int64_t windowStart = std::max(begin, end - std::int64_t{U8_MAX_LENGTH});
    std::int32_t offset = static_cast<std::int32_t>(end - windowStart);
    UChar32 c;
    U8_PREV(s + windowStart, 0, offset, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = windowStart + offset;
  }
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

}  // namespace catalogue
