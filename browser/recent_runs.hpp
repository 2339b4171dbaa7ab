#pragma once
// The recipes run from the browser, as the history file keeps them: one line
// a run, "SECONDS NAME", the oldest first. The file is read as outside bytes:
// lines of any other form are dropped, and no more than the last
// kMaxRecentRuns runs are kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

struct RecentRun {
  std::int64_t time = 0;  // seconds since the epoch
  std::string name;
  bool operator==(const RecentRun&) const = default;
};

inline constexpr std::size_t kMaxRecentRuns = 200;
// A history file of more bytes than this is taken as not a history at all.
inline constexpr std::size_t kMaxHistoryBytes = 64 * 1024;

// The runs the bytes hold, the oldest first, at most the last kMaxRecentRuns.
std::vector<RecentRun> readRecentRuns(std::string_view bytes);

// The file's bytes for these runs (the last kMaxRecentRuns of them).
std::string writeRecentRuns(const std::vector<RecentRun>& runs);

// The names, the most recent run first.
std::vector<std::string> recentFirst(const std::vector<RecentRun>& runs);

}  // namespace browser
