/*
 * Reduces repeated measurements to a median and a range, leaving out the runs that have no value.
 */
#include "bench/pty/stats.hpp"

#include <algorithm>

namespace ptybench {

std::optional<double> median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  // Sorted 1, 2, 4, 9 has mid 2 and gives (2 + 4) / 2 = 3.
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::optional<Spread> spread(const std::vector<std::optional<double>>& values) {
  std::vector<double> present;
  for (const auto& v : values) {
    if (v) present.push_back(*v);
  }
  if (present.empty()) return std::nullopt;
  const auto [lo, hi] = std::minmax_element(present.begin(), present.end());
  // median has a value here, since present is not empty.
  return Spread{*median(present), *lo, *hi};
}

}  // namespace ptybench
