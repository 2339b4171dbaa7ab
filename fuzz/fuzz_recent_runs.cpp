// The history file as any bytes: no crash, never more than the bound kept,
// and what is written back reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "browser/recent_runs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto runs = browser::readRecentRuns(bytes);
  if (runs.size() > browser::kMaxRecentRuns) std::abort();
  if (browser::readRecentRuns(browser::writeRecentRuns(runs)) != runs) std::abort();
  return 0;
}
