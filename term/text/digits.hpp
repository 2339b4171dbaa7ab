#pragma once
// Numbers as control sequences and colour texts spell them: hexadecimal
// digits read ("#faebd7", an answer's "rgb:ffff/..."), decimal parameters
// written.

#include <charconv>
#include <string>

namespace term {

// The value of one hexadecimal digit (either case); -1 for any other byte.
constexpr int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline void appendNumber(std::string& out, int n) {
  char buf[12];  // the sign and the ten digits of any int
  const auto res = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, res.ptr);
}

}  // namespace term
