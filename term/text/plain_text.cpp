#include "term/text/plain_text.hpp"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>

#include "term/text/bidi_control.hpp"
#include "term/text/escape_sequence.hpp"

namespace term {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool isC0OrDel(unsigned char b) {
  return (b < 0x20 && b != '\t') || b == 0x7F;
}

// Printable ASCII and tab open no sequence and are kept as they are.
bool isPlainAscii(unsigned char b) {
  return (b >= 0x20 && b < 0x7F) || b == '\t';
}

// Whether the eight bytes at `at` are all printable ASCII (0x20-0x7E), tested
// at once: a byte below 0x20 borrows into its high bit when 0x20 is taken
// away, a byte above 0x7E carries into it when 1 is added (or has it set).
// Either way the answer for the whole word is exact.
bool eightPrintable(std::string_view text, std::size_t at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  const std::uint64_t below = (word - kOnes * 0x20) & ~word & kHighBits;
  const std::uint64_t above = ((word + kOnes) | word) & kHighBits;
  return (below | above) == 0;
}

// The end of the run of plain ASCII that starts at `at`.
std::size_t plainRunEnd(std::string_view text, std::size_t at) {
  while (at + 8 <= text.size() && eightPrintable(text, at)) at += 8;
  while (at < text.size() && isPlainAscii(static_cast<unsigned char>(text[at]))) ++at;
  return at;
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
  if (isBidiControl(static_cast<char32_t>(c)))
    out += kReplacement;
  else
    out.append(text, at, static_cast<std::size_t>(next) - at);
  return static_cast<std::size_t>(next);
}

}  // namespace

std::string plainText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // Most text is plain ASCII from end to end: copy its runs whole.
    const std::size_t runEnd = plainRunEnd(text, at);
    out.append(text, at, runEnd - at);
    at = runEnd;
    if (at == text.size()) break;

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
    } else {
      at = appendNonAscii(out, text, at);
    }
  }
  return out;
}

}  // namespace term
