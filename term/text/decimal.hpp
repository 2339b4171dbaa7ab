#pragma once
// Numbers in the decimal digits that control sequences spell their
// parameters with.

#include <charconv>
#include <string>

namespace term {

inline void appendNumber(std::string& out, int n) {
  char buf[12];  // the sign and the ten digits of any int
  const auto res = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, res.ptr);
}

}  // namespace term
