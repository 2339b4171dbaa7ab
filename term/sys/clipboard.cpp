/*
 * Picks a clipboard program and runs it to read the clipboard's text. The choice is made ahead by
 * chooseClipboard or put off by chooseClipboardWhenPasting, in which case readClipboard makes it
 * first and calls itself with the result. A read looks the program up again, captures its output
 * up to a byte limit and turns a failed run into an error.
 */
#include "term/sys/clipboard.hpp"

#include <cstdlib>

#include "term/sys/process.hpp"
#include "term/sys/result.hpp"

namespace term {

namespace {

// The first match wins. Where copying and pasting are separate programs both must be found, though
// only the reading command is kept. Without a Wayland display the search starts at xclip, even
// when wl-paste is installed.
std::optional<ClipboardProgram> firstKnownProgram(const ClipboardHost& host) {
  const auto found = [&](const char* name) { return !host.lookPath(name).empty(); };
  if (!host.waylandDisplay.empty() && found("wl-copy") && found("wl-paste"))
    return ClipboardProgram{{"wl-paste", "--no-newline"}, false, {}};
  if (found("xclip"))
    return ClipboardProgram{{"xclip", "-out", "-selection", "clipboard"}, false, {}};
  if (found("xsel")) return ClipboardProgram{{"xsel", "--output", "--clipboard"}, false, {}};
  if (found("termux-clipboard-set") && found("termux-clipboard-get"))
    return ClipboardProgram{{"termux-clipboard-get"}, false, {}};
  if (found("clip.exe") && found("powershell.exe"))
    return ClipboardProgram{{"powershell.exe", "Get-Clipboard"}, true, {}};
  return std::nullopt;
}

}  // namespace

ClipboardHost systemClipboardHost() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return ClipboardHost{[](const std::string& name) { return lookPath(name); },
                       wayland != nullptr ? wayland : ""};
}

ClipboardChoice chooseClipboard(const ClipboardHost& host) {
  auto program = firstKnownProgram(host);
  if (!program) return nullptr;
  // The host goes along so that a read looks the program up the same way it was found.
  program->host = host;
  return std::make_shared<const ClipboardProgram>(std::move(*program));
}

ClipboardChoice chooseClipboardWhenPasting(ClipboardHost host) {
  return std::make_shared<const ClipboardProgram>(
      ClipboardProgram{{}, false, std::move(host), true});
}

Result<ClipboardText> readClipboard(const ClipboardChoice& program, std::stop_token stop,
                                    std::size_t limit) {
  if (program && program->chooseWhenPasting) {
    // The conditional yields a temporary, which the reference keeps alive to the end of the block.
    const ClipboardHost& host = program->host.lookPath ? program->host : systemClipboardHost();
    // A choice made here has chooseWhenPasting unset, so this goes one call deep; when no program
    // was found it passes null, which the check below reports.
    return readClipboard(chooseClipboard(host), std::move(stop), limit);
  }
  if (!program || program->argv.empty()) return Error{"no clipboard program found"};
  const std::string& name = program->argv[0];
  // Found anew, as a shell would, in case the program has gone meanwhile.
  std::vector<std::string> argv = program->argv;
  // `name` refers to the shared choice, not to this copy, so the errors still show the short name.
  // A found path with a slash passes through runCaptured's own lookup unchanged.
  argv[0] = program->host.lookPath ? program->host.lookPath(name) : lookPath(name);
  const Error notFound{"exec: \"" + name + "\": executable file not found in $PATH"};
  if (argv[0].empty()) return notFound;
  CaptureOptions options;
  options.stop = std::move(stop);
  options.maxOutputBytes = limit;
  ProcessResult run = runCaptured(argv, options);
  // Only the first part of a longer text was read, and the program was then
  // ended, so its outcome says nothing; the part is what there is.
  if (run.truncated) return ClipboardText{std::move(run.output), true};
  switch (run.outcome) {
    case ProcessResult::Outcome::NotFound:
      return notFound;
    case ProcessResult::Outcome::StartFailed:
      return Error{name + ": " + errnoText(run.startErrno)};
    case ProcessResult::Outcome::Signaled:
      return Error{name + ": killed by signal " + std::to_string(run.signal)};
    case ProcessResult::Outcome::Stopped:
      return Error{name + ": stopped by signal " + std::to_string(run.signal)};
    case ProcessResult::Outcome::Exited:
      if (run.exitCode != 0) return Error{name + ": exit status " + std::to_string(run.exitCode)};
      break;
  }
  std::string text = std::move(run.output);
  // "ab\r\n" is 4 bytes and becomes "ab". Output shorter than 2 bytes is kept, as the subtraction
  // would wrap around. A cut text has returned above untrimmed, since its end was not read.
  if (program->dropLastTwoBytes && text.size() > 1) text.resize(text.size() - 2);
  return ClipboardText{std::move(text), false};
}

}  // namespace term
