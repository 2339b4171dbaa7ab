#pragma once
// The code panel's text: what `ujust -n NAME` prints for the highlighted
// recipe, wrapped to the panel's inner width.

#include <chrono>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "browser/process_runner.hpp"
#include "term/screen/cell.hpp"
#include "term/screen/styled_lines.hpp"
#include "term/sys/process.hpp"
#include "term/widgets/viewport.hpp"

namespace browser {

// What the code panel shows for a successful dry run's output: read once into
// lines of runs (colour kept, every other control and escape sequence one
// U+FFFD), each wrapped at `limit` columns by the code panel's rules
// (term::WrapRules::Code).
term::StyledLines codePanelLines(std::string_view output, int limit = 78);

// What the code panel shows when the dry run did not succeed.
std::string dryRunFailureText(const term::ProcessResult& result);

// A dry run that never ends is killed after this long.
inline constexpr std::chrono::milliseconds kDryRunTimeout{10'000};

// Runs `ujust -n NAME` through `runner` and makes what the code panel shows
// of it: the output filtered and wrapped, the failure's text, or the output
// cut at its limit with a notice in `noticePen`. Meant for a worker thread: `stop`
// kills the child (the content is then of no use). A recipe that asks for
// confirmation (`confirm`) is asked with `--yes`: the dry run has nobody to
// answer, and without it shows only the refusal.
term::Viewport::Content runDryRun(const ProcessRunner& runner, const std::string& name,
                                  const term::Pen& noticePen, std::stop_token stop = {},
                                  bool confirm = false);

// The dry run's argument vector.
std::vector<std::string> dryRunCommand(const std::string& name, bool confirm);

// What the code panel shows of a finished run.
term::Viewport::Content dryRunContent(term::ProcessResult result, const term::Pen& noticePen);

}  // namespace browser
