/*
 * Turns UTF-8 bytes into code points and back, one character at a time; the whole-string
 * conversions are loops over the single-character ones. A malformed sequence gives U+FFFD and
 * consumes just its first byte, so decoding always moves on and tries again at the byte after it.
 */
#include "term/text/utf8.hpp"

namespace term {

DecodedChar decodeUtf8(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return {b0, 1, true};
  std::size_t need;
  char32_t cp;
  char32_t min;
  // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return {kReplacementChar, 1, false};
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return {kReplacementChar, 1, false};
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return {kReplacementChar, 1, false};
    // Bytes E2 82 AC give 0x2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Lead and continuation bytes can all look right and the value still be illegal: E0 80 80
  // decodes to 0, below the 0x800 that three bytes must reach.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return {kReplacementChar, 1, false};
  return {cp, need + 1, true};
}

bool isCutOffUtf8(std::string_view s, std::size_t i) {
  if (i >= s.size()) return false;
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t need;
  // The second byte's range rules out overlong forms, surrogates and values
  // past U+10FFFF, so only a tail that can still become valid counts.
  unsigned char low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  const std::size_t have = s.size() - i - 1;
  // With as many bytes present as the lead asks for, the character is not cut off, even if it is
  // malformed. E2 82 at the end has one of two and may still be completed.
  if (have >= need) return false;
  for (std::size_t k = 1; k <= have; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (k == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80) return false;
  }
  return true;
}

void appendUtf8(std::string& out, char32_t cp) {
  // Surrogates and values past U+10FFFF have no UTF-8 form; replacing them keeps the output
  // decodable.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::u32string toU32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const DecodedChar d = decodeUtf8(s, i);
    out.push_back(d.cp);
    i += d.len;
  }
  return out;
}

std::string toUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) appendUtf8(out, c);
  return out;
}

}  // namespace term
