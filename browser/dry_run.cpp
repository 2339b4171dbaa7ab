#include "browser/dry_run.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "browser/colours.hpp"
#include "term/screen/color.hpp"
#include "term/screen/sgr.hpp"
#include "term/screen/styled_lines.hpp"
#include "term/sys/result.hpp"
#include "term/text/run_wrap.hpp"

namespace browser {
namespace {

// No recipe's dry run comes near this; one that prints without end is cut here.
constexpr std::size_t kDryRunOutputLimit = 4 * 1024 * 1024;
constexpr std::string_view kCutNotice =
    "(output cut: only the first 4 MiB of the dry run are shown)";

// The descriptions a shell user knows from "Killed", "Segmentation fault", ...
constexpr std::array<const char*, 32> kSignalNames = {
    nullptr,
    "hangup",
    "interrupt",
    "quit",
    "illegal instruction",
    "trace/breakpoint trap",
    "aborted",
    "bus error",
    "floating point exception",
    "killed",
    "user defined signal 1",
    "segmentation fault",
    "user defined signal 2",
    "broken pipe",
    "alarm clock",
    "terminated",
    "stack fault",
    "child exited",
    "continued",
    "stopped (signal)",
    "stopped",
    "stopped (tty input)",
    "stopped (tty output)",
    "urgent I/O condition",
    "CPU time limit exceeded",
    "file size limit exceeded",
    "virtual timer expired",
    "profiling timer expired",
    "window changed",
    "I/O possible",
    "power failure",
    "bad system call",
};

std::string signalDescription(int sig) {
  if (sig > 0 && sig < static_cast<int>(kSignalNames.size())) return kSignalNames[sig];
  return "signal " + std::to_string(sig);
}

// The system's text for an error number, starting in lower case as it does
// in the middle of a sentence.
std::string errorText(int err) {
  std::string s = term::errnoText(err);
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}

}  // namespace

namespace {

// Adds the lines of one line of output, wrapped, to `out`.
class CodePanelBuilder {
 public:
  CodePanelBuilder(int limit, std::string_view output) : limit_(limit) {
    // The wrapped text is about as long as the output, and has a line more
    // than it has line feeds, and one for a notice (wrapping adds a few).
    out_.reserve(output.size(),
                 static_cast<std::size_t>(std::count(output.begin(), output.end(), '\n') + 2));
  }

  void line(std::span<const term::StyledRun> runs, bool lineFeedAfter) {
    wrapping_.clear();
    for (const term::StyledRun& r : runs)
      wrapping_.push_back({.text = r.text, .marked = r.afterSgr});
    term::wrapRuns(wrapping_, limit_, term::WrapRules::Code, lineFeedAfter, wrapped_);
    for (const term::WrappedLine& l : wrapped_) {
      if (lines_ > 0) out_.endLine();
      ++lines_;
      lastEmpty_ = l.empty();
      for (const term::WrapPiece& p : l) {
        const term::StyledRun& r = runs[p.run];
        out_.add(r.text.substr(p.begin, p.end - p.begin), r.pen);
      }
    }
  }

  // A line of its own after the text, or its last line when that is empty.
  void notice(std::string_view text, const term::Pen& pen) {
    if (!lastEmpty_) out_.endLine();
    out_.add(text, pen);
  }

  term::StyledLines finish() { return out_.finish(); }

 private:
  int limit_;
  std::vector<term::WrapRun> wrapping_;
  std::vector<term::WrappedLine> wrapped_;
  term::StyledLines::Builder out_;
  std::size_t lines_ = 0;
  bool lastEmpty_ = true;
};

CodePanelBuilder buildCodePanel(std::string_view output, int limit) {
  CodePanelBuilder b(limit, output);
  term::readStyledText(output, [&](std::span<const term::StyledRun> runs, bool lineFeedAfter) {
    b.line(runs, lineFeedAfter);
  });
  return b;
}

}  // namespace

term::StyledLines codePanelLines(std::string_view output, int limit) {
  return buildCodePanel(output, limit).finish();
}

std::string dryRunFailureText(const term::ProcessResult& result) {
  using Outcome = term::ProcessResult::Outcome;
  switch (result.outcome) {
    case Outcome::NotFound:
      return "exec: \"ujust\": executable file not found in $PATH";
    case Outcome::StartFailed:
      return "fork/exec " + result.path + ": " + errorText(result.startErrno);
    case Outcome::Exited:
      if (result.exitCode == 0) return {};
      return "exit status " + std::to_string(result.exitCode);
    case Outcome::Signaled:
      return "signal: " + signalDescription(result.signal) +
             (result.coreDumped ? " (core dumped)" : "");
    case Outcome::Stopped:
      return "stop signal: " + signalDescription(result.signal);
  }
  return {};
}

term::Pen mutedPen(const term::ColorFacts& colors) {
  const std::string_view muted = colors.darkBackground ? kMutedColor.dark : kMutedColor.light;
  const std::string codes = term::foregroundCodes(muted, colors.profile);
  term::Pen pen;
  if (!codes.empty()) term::applySgr(pen, codes);
  return pen;
}

term::Viewport::Content mutedContent(std::string_view text, const term::ColorFacts& colors) {
  term::StyledLines::Builder b;
  b.add(text, mutedPen(colors));
  return term::Viewport::contentOf(b.finish());
}

std::string runningNotice(std::string_view name) {
  std::string line = "Running ujust -n ";
  line += name;
  line += "...";
  return line;
}

term::Viewport::Content dryRunContent(term::ProcessResult result, const term::ColorFacts& colors) {
  const bool succeeded =
      result.outcome == term::ProcessResult::Outcome::Exited && result.exitCode == 0;
  // A dry run cut at the limit was stopped by us; how it ended says nothing
  // about the recipe.
  if (!succeeded && !result.truncated) return term::Viewport::contentOf(dryRunFailureText(result));
  CodePanelBuilder lines = buildCodePanel(result.output, 78);
  std::string().swap(result.output);
  if (result.truncated) lines.notice(kCutNotice, mutedPen(colors));
  return term::Viewport::contentOf(lines.finish());
}

std::vector<std::string> dryRunCommand(const std::string& name, bool confirm) {
  if (confirm) return {"ujust", "-n", "--yes", name};
  return {"ujust", "-n", name};
}

term::Viewport::Content runDryRun(const ProcessRunner& runner, const std::string& name,
                                  const term::ColorFacts& colors, std::stop_token stop,
                                  bool confirm) {
  return dryRunContent(
      runner.run(dryRunCommand(name, confirm), {.mergeStderr = true,
                                                .timeout = kDryRunTimeout,
                                                .stop = std::move(stop),
                                                .maxOutputBytes = kDryRunOutputLimit}),
      colors);
}

}  // namespace browser
