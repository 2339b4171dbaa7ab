#pragma once
// Summaries of repeated measurements.

#include <optional>
#include <vector>

namespace ptybench {

// The middle value (the mean of the two middle ones for an even count).
std::optional<double> median(std::vector<double> values);

struct Spread {
  double median;
  double min;
  double max;
};

// Of the values present; nothing when none is.
std::optional<Spread> spread(const std::vector<std::optional<double>>& values);

}  // namespace ptybench
