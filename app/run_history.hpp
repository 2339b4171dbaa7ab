#pragma once
// The history of recipes run from the browser, kept in the user's state
// folder ($XDG_STATE_HOME, by default ~/.local/state) under ujust-tovrel/.
// A missing, unreadable or damaged history is an empty one, never an error:
// the next run writes it anew.

#include <cstdint>
#include <string>
#include <vector>

#include "browser/recent_runs.hpp"

namespace app {

// The history file's path; empty when neither XDG_STATE_HOME nor HOME
// gives an absolute folder.
std::string historyPath();

// The runs the file holds, the oldest first.
std::vector<browser::RecentRun> loadHistory(const std::string& path);

// Adds a run of `name` at `time` and writes the file whole: into a new file
// beside it, then renamed over it, so that a reader (or a crash) finds the
// old history or the new one, never a part. Failures are ignored.
void recordRun(const std::string& path, const std::string& name, std::int64_t time);

}  // namespace app
