/*
 * Turns history bytes into runs and back, holding both directions to the same rules: a time that
 * is not negative and a name of 1 to 255 name characters. Entries that break them are skipped one
 * by one, and the oldest are dropped once there are more than kMaxRecentRuns.
 */
#include "browser/recent_runs.hpp"

#include <charconv>

#include "catalogue/line_forms.hpp"

namespace browser {
namespace {

// Longer than any name a recipe file holds in practice; a longer one is
// taken as damage.
constexpr std::size_t kMaxNameBytes = 255;

bool isRecipeName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  for (const char c : name)
    if (!catalogue::isNameChar(c)) return false;
  return true;
}

}  // namespace

std::vector<RecentRun> readRecentRuns(std::string_view bytes) {
  std::vector<RecentRun> runs;
  if (bytes.size() > kMaxHistoryBytes) return runs;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(at, end - at);
    // After a last line without a line feed this is one past the size, which ends the loop.
    at = end + 1;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || space == 0) continue;
    std::int64_t time = 0;
    const auto [stop, error] = std::from_chars(line.data(), line.data() + space, time);
    // The number must fill everything before the space: "12x build" stops at the x and is dropped,
    // as is a time too large for 64 bits.
    if (error != std::errc() || stop != line.data() + space || time < 0) continue;
    const std::string_view name = line.substr(space + 1);
    if (!isRecipeName(name)) continue;
    runs.push_back({time, std::string(name)});
  }
  if (runs.size() > kMaxRecentRuns)
    runs.erase(runs.begin(), runs.end() - static_cast<std::ptrdiff_t>(kMaxRecentRuns));
  return runs;
}

std::string writeRecentRuns(const std::vector<RecentRun>& runs) {
  std::string out;
  // With 203 runs this starts at index 3. The cut comes before the checks below, so a skipped run
  // is not replaced by an older one.
  const std::size_t first = runs.size() > kMaxRecentRuns ? runs.size() - kMaxRecentRuns : 0;
  for (std::size_t i = first; i < runs.size(); ++i) {
    if (!isRecipeName(runs[i].name) || runs[i].time < 0) continue;
    out += std::to_string(runs[i].time);
    out += ' ';
    out += runs[i].name;
    out += '\n';
  }
  return out;
}

std::vector<std::string> recentFirst(const std::vector<RecentRun>& runs) {
  std::vector<std::string> names;
  names.reserve(runs.size());
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) names.push_back(it->name);
  return names;
}

}  // namespace browser
