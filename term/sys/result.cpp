#include "term/sys/result.hpp"

#include <cstring>
#include <type_traits>

namespace term {

std::string errnoText(int err) {
  char buffer[256];
  // The GNU variant may return a static string instead of filling the buffer.
  const auto pick = [&](auto result) -> std::string {
    if constexpr (std::is_same_v<decltype(result), char*>) {
      return result;
    } else {
      return result == 0 ? buffer : "error " + std::to_string(err);
    }
  };
  return pick(strerror_r(err, buffer, sizeof buffer));
}

}  // namespace term
