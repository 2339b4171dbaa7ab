#include "term/sys/clipboard.hpp"

#include <cstdlib>

#include "term/sys/errno_text.hpp"
#include "term/sys/process.hpp"

namespace term {

namespace {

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
  program->lookPath = host.lookPath;
  return std::make_shared<const ClipboardProgram>(std::move(*program));
}

Result<std::string> readClipboard(const ClipboardChoice& program, std::stop_token stop) {
  if (!program || program->argv.empty()) return Error{"no clipboard program found"};
  const std::string& name = program->argv[0];
  // Found anew, as a shell would, in case the program has gone meanwhile.
  std::vector<std::string> argv = program->argv;
  argv[0] = program->lookPath ? program->lookPath(name) : lookPath(name);
  const Error notFound{"exec: \"" + name + "\": executable file not found in $PATH"};
  if (argv[0].empty()) return notFound;
  CaptureOptions options;
  options.stop = std::move(stop);
  ProcessResult run = runCaptured(argv, options);
  // Only the first part of a longer text was read (and the program was then
  // stopped, so its outcome says nothing); pasting that would be a paste the
  // user did not ask for.
  if (run.truncated) return Error{name + ": clipboard text longer than 4 MiB"};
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
  if (program->dropLastTwoBytes && text.size() > 1) text.resize(text.size() - 2);
  return text;
}

}  // namespace term
