#pragma once
// UTF-8 decoding and encoding. Invalid bytes decode one at a time as U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace term {

inline constexpr char32_t kReplacementChar = 0xFFFD;

struct DecodedChar {
  char32_t cp = 0;
  std::size_t len = 0;  // bytes consumed, at least 1 unless at the end
  bool valid = false;
};

// Decodes the character that starts at byte i of s (i < s.size()).
DecodedChar decodeUtf8(std::string_view s, std::size_t i);

// True when s[i..] is the beginning of a valid multi-byte character whose
// last bytes s does not hold yet.
bool isCutOffUtf8(std::string_view s, std::size_t i);

void appendUtf8(std::string& out, char32_t cp);

std::u32string toU32(std::string_view s);
std::string toUtf8(std::u32string_view s);

}  // namespace term
