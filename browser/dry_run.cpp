#include "browser/dry_run.hpp"

#include <unicode/uchar.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "browser/colours.hpp"
#include "term/screen/color.hpp"
#include "term/sys/errno_text.hpp"
#include "term/text/ansi.hpp"
#include "term/text/control_filter.hpp"
#include "term/text/escape_sequence.hpp"
#include "term/text/utf8.hpp"
#include "term/text/width.hpp"

namespace browser {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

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

std::string codePanelText(std::string_view output) {
  // Filtered first, so that the wrapper measures what will be drawn.
  return wrapCode(term::filterControls(output));
}

std::string wrapCode(std::string_view text, int limit) {
  const auto lim = static_cast<std::size_t>(limit < 0 ? 0 : limit);
  std::string out;
  out.reserve(text.size() + text.size() / (lim + 1) + 1);
  std::size_t lineLen = 0;
  std::string space;  // white space not yet written
  std::string word;   // characters not yet written
  std::size_t wordWidth = 0;

  const auto flushWord = [&] {
    if (word.empty()) return;
    out += space;
    lineLen += space.size();
    space.clear();
    out += word;
    lineLen += wordWidth;
    word.clear();
    wordWidth = 0;
  };

  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\x1b') {
      // A sequence takes no room and is never split from the word it stands in.
      const std::size_t length = term::escape::sequenceAt(text, i).length;
      word += text.substr(i, length);
      i += length;
      continue;
    }
    const term::DecodedChar d = term::decodeUtf8(text, i);
    const std::size_t len = d.len == 0 ? 1 : d.len;
    const char32_t c = d.valid ? d.cp : term::kReplacementChar;
    const std::string_view bytes = d.valid ? text.substr(i, len) : kReplacementUtf8;
    i += len;

    if (c == '\n') {
      if (word.empty()) {
        // Trailing white space stays unless it would run past the edge.
        if (lineLen + space.size() > lim) {
          lineLen = 0;
        } else {
          out += space;
        }
        space.clear();
      }
      flushWord();
      out += '\n';
      lineLen = 0;
      space.clear();
    } else if (u_isUWhiteSpace(static_cast<UChar32>(c))) {
      flushWord();
      space += bytes;
    } else if (c == '-') {
      out += space;
      lineLen += space.size();
      space.clear();
      flushWord();
      out += '-';
      lineLen += 1;
    } else {
      word += bytes;
      wordWidth += static_cast<std::size_t>(term::charWidth(c));
      // Move the word to a new line once it would pass the edge, unless it
      // could never fit on a line of its own anyway.
      if (lineLen + space.size() + wordWidth > lim && wordWidth < lim) {
        out += '\n';
        lineLen = 0;
        space.clear();
      }
    }
  }
  flushWord();
  return out;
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

std::string mutedLine(std::string_view text, const term::ColorFacts& colors) {
  std::string line;
  const std::string_view muted = colors.darkBackground ? kMutedColor.dark : kMutedColor.light;
  term::appendRun(line, term::foregroundCodes(muted, colors.profile), text);
  return line;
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
  // Each copy of the output is let go as soon as the next one is made, so that
  // at most two are held at once.
  std::string filtered = term::filterControls(result.output);
  std::string().swap(result.output);
  std::string text = wrapCode(filtered);
  std::string().swap(filtered);
  if (result.truncated) {
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += mutedLine(kCutNotice, colors);
  }
  return term::Viewport::contentOf(std::move(text));
}

term::Viewport::Content runDryRun(const ProcessRunner& runner, const std::string& name,
                                  const term::ColorFacts& colors, std::stop_token stop) {
  return dryRunContent(runner.run({"ujust", "-n", name}, {.mergeStderr = true,
                                                          .timeout = kDryRunTimeout,
                                                          .stop = std::move(stop),
                                                          .maxOutputBytes = kDryRunOutputLimit}),
                       colors);
}

}  // namespace browser
