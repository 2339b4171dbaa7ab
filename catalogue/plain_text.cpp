#include "catalogue/plain_text.hpp"

#include <unicode/utf8.h>

#include <cstdint>

#include "term/text/escape_sequence.hpp"

namespace catalogue {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool isC0OrDel(unsigned char b) {
  return (b < 0x20 && b != '\t') || b == 0x7F;
}

// Copies the character that starts with the non-ASCII byte at `at` and returns
// the offset after it. A byte that begins no UTF-8 character is kept as the
// text it was (C1 controls never come here), and the bytes after it are looked
// at on their own.
std::size_t appendNonAscii(std::string& out, std::string_view text, std::size_t at) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int64_t next = static_cast<std::int64_t>(at);
  UChar32 c;
  U8_NEXT(bytes, next, static_cast<std::int64_t>(text.size()), c);
  if (c < 0) {
    out += text[at];
    return at + 1;
  }
  out.append(text, at, static_cast<std::size_t>(next) - at);
  return static_cast<std::size_t>(next);
}

}  // namespace

std::string plainText(std::string_view text) {
  namespace escape = term::escape;
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto b = static_cast<unsigned char>(text[at]);
    // Only ESC and non-ASCII bytes may open a sequence (a C1 control).
    const escape::Sequence seq =
        b == 0x1B || b >= 0x80 ? escape::sequenceAt(text, at) : escape::Sequence{};
    if (seq.kind != escape::Kind::None) {
      // An escape sequence or a C1 control, with the whole sequence it opens.
      out += kReplacement;
      at += seq.length;
    } else if (isC0OrDel(b)) {
      out += kReplacement;
      ++at;
    } else if (b < 0x80) {
      out += text[at++];
    } else {
      at = appendNonAscii(out, text, at);
    }
  }
  return out;
}

}  // namespace catalogue
