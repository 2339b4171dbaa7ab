#pragma once
// The code panel's text: what `ujust -n NAME` prints for the highlighted
// recipe, wrapped to the panel's inner width.

#include <chrono>
#include <string>
#include <string_view>

#include "term/sys/process.hpp"

namespace browser {

// Wraps text at `limit` columns, breaking only at white space (dropped at the
// break) and after hyphens. Line feeds stay, escape sequences take no room, a
// word as wide as the limit or wider is never split, and white space counts
// one column per byte. Bytes that are not UTF-8 come out as U+FFFD.
std::string wrapCode(std::string_view text, int limit = 78);

// What the code panel shows for a successful dry run's output: colour kept,
// every other control and escape sequence replaced by U+FFFD, then wrapped.
std::string codePanelText(std::string_view output);

// What the code panel shows when the dry run did not succeed.
std::string dryRunFailureText(const term::ProcessResult& result);

// A dry run that never ends must not freeze the browser: the screen loop
// waits for it, so after this long it is killed.
inline constexpr std::chrono::milliseconds kDryRunTimeout{10'000};

struct model;

// fetchRecipeCode with its own time limit instead of kDryRunTimeout.
void fetchRecipeCode(model& m, std::chrono::milliseconds timeout);

}  // namespace browser
