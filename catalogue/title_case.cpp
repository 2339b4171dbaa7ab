#include "catalogue/title_case.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace catalogue {
namespace {

enum class CharKind {
  casedLetter,  // takes a case mapping
  wordChar,     // continues a word without a case of its own (digits, "_", marks)
  innerMark,    // "'", ".", ":" and kin: inside a word once, a break when doubled
  separator,    // anything else ends the word
};

CharKind kindOf(UChar32 c) {
  if (c < 0) return CharKind::separator;  // a byte that is not valid UTF-8
  if (c < 0x80) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return CharKind::casedLetter;
    if ((c >= '0' && c <= '9') || c == '_') return CharKind::wordChar;
    if (c == '\'' || c == '.' || c == ':') return CharKind::innerMark;
    return CharKind::separator;
  }
  if (u_hasBinaryProperty(c, UCHAR_CASED)) return CharKind::casedLetter;
  switch (u_getIntPropertyValue(c, UCHAR_WORD_BREAK)) {
    case U_WB_ALETTER:
    case U_WB_HEBREW_LETTER:
    case U_WB_NUMERIC:
    case U_WB_EXTENDNUMLET:
    case U_WB_EXTEND:
    case U_WB_FORMAT:
    case U_WB_ZWJ:
      return CharKind::wordChar;
    case U_WB_MIDLETTER:
    case U_WB_MIDNUMLET:
    case U_WB_SINGLE_QUOTE:
      return CharKind::innerMark;
    default:
      return CharKind::separator;
  }
}

constexpr UChar32 kCapitalSigma = 0x03A3;
constexpr UChar32 kFinalSigma = 0x03C2;

// A sigma ends its word unless a cased letter follows it, possibly after
// case-ignorable characters such as combining marks or an apostrophe.
bool sigmaEndsWord(const std::uint8_t* s, std::int64_t next, std::int64_t length) {
  while (next < length) {
    UChar32 c;
    U8_NEXT(s, next, length, c);
    if (c < 0) return true;
    if (u_hasBinaryProperty(c, UCHAR_CASED)) return false;
    if (!u_hasBinaryProperty(c, UCHAR_CASE_IGNORABLE)) return true;
  }
  return true;
}

void appendCodePoint(std::string& out, UChar32 c) {
  char buffer[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, c);
  out.append(buffer, static_cast<std::size_t>(length));
}

}  // namespace

std::string titleCase(std::string_view text) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int64_t>(text.size());
  std::string out;
  out.reserve(text.size());

  bool inWord = false;
  bool afterInnerMark = false;
  std::int64_t i = 0;
  while (i < length) {
    const std::int64_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    const CharKind kind = kindOf(c);

    if (kind == CharKind::casedLetter) {
      if (!inWord) {
        appendCodePoint(out, u_totitle(c));
        inWord = true;
      } else if (c == kCapitalSigma && sigmaEndsWord(s, i, length)) {
        appendCodePoint(out, kFinalSigma);
      } else {
        appendCodePoint(out, u_tolower(c));
      }
    } else {
      out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
      if (kind == CharKind::separator || (kind == CharKind::innerMark && afterInnerMark)) {
        inWord = false;
      }
    }
    afterInnerMark = kind == CharKind::innerMark;
  }
  return out;
}

}  // namespace catalogue
