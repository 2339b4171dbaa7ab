#pragma once
// The code panel's text: what `ujust -n NAME` prints for the highlighted
// recipe, wrapped to the panel's inner width.

#include <chrono>
#include <stop_token>
#include <string>
#include <string_view>

#include "browser/process_runner.hpp"
#include "term/screen/color_facts.hpp"
#include "term/sys/process.hpp"
#include "term/widgets/viewport.hpp"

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

// A dry run that never ends is killed after this long.
inline constexpr std::chrono::milliseconds kDryRunTimeout{10'000};

// Runs `ujust -n NAME` through `runner` and makes what the code panel shows
// of it: the output filtered and wrapped, the failure's text, or the output
// cut at its limit with a muted notice. Meant for a worker thread: `stop`
// kills the child (the content is then of no use).
term::Viewport::Content runDryRun(const ProcessRunner& runner, const std::string& name,
                                  const term::ColorFacts& colors, std::stop_token stop = {});

// What the code panel shows of a finished run.
term::Viewport::Content dryRunContent(term::ProcessResult result, const term::ColorFacts& colors);

// `text` in the muted colour of the rows that are not highlighted, so that it
// does not read as output of the recipe.
std::string mutedLine(std::string_view text, const term::ColorFacts& colors);

// The line that stands in the code panel while a dry run takes long.
std::string runningNotice(std::string_view name);

}  // namespace browser
