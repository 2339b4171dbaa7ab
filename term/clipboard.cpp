/*
 * Picks a clipboard reader by looking for known programs on the search path, remembers the pick
 * for the process, and runs it for each read. The pick is made on first use unless
 * chooseClipboard() ran earlier. A read reports failure through the result's error text and sets
 * ok only after exit status 0.
 */
#include "term/clipboard.hpp"

#include <cstdlib>
#include <mutex>

#include "term/errno_text.hpp"
#include "term/process.hpp"

namespace term {

namespace {

// Guards both variables below.
std::mutex choiceMutex;
// Kept apart from the choice because nullopt is also a valid outcome, which must not trigger a new
// search.
bool chosen = false;
std::optional<ClipboardProgram> choice;

bool found(const char* name) {
  return !lookPath(name).empty();
}

std::optional<ClipboardProgram> examine() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty WAYLAND_DISPLAY counts as unset. The copying program must be present too, although
  // only the pasting one is run here.
  if (wayland && *wayland && found("wl-copy") && found("wl-paste"))
    return ClipboardProgram{{"wl-paste", "--no-newline"}, false};
  if (found("xclip")) return ClipboardProgram{{"xclip", "-out", "-selection", "clipboard"}, false};
  if (found("xsel")) return ClipboardProgram{{"xsel", "--output", "--clipboard"}, false};
  if (found("termux-clipboard-set") && found("termux-clipboard-get"))
    return ClipboardProgram{{"termux-clipboard-get"}, false};
  if (found("clip.exe") && found("powershell.exe"))
    return ClipboardProgram{{"powershell.exe", "Get-Clipboard"}, true};
  return std::nullopt;
}

}  // namespace

std::optional<ClipboardProgram> chooseClipboard() {
  // The search runs outside the lock; if two threads get here together, both search and the later
  // store stays.
  auto program = examine();
  std::lock_guard lock(choiceMutex);
  choice = program;
  chosen = true;
  return program;
}

std::optional<ClipboardProgram> clipboardProgram() {
  {
    // The inner scope releases the mutex before chooseClipboard() locks it again; holding it
    // across that call would deadlock.
    std::lock_guard lock(choiceMutex);
    if (chosen) return choice;
  }
  return chooseClipboard();
}

ClipboardText readClipboard(const std::optional<ClipboardProgram>& program, std::stop_token stop) {
  ClipboardText result;
  if (!program || program->argv.empty()) {
    result.error = "no clipboard program found";
    return result;
  }
  CaptureOptions options;
  options.stop = std::move(stop);
  const ProcessResult run = runCaptured(program->argv, options);
  switch (run.outcome) {
    case ProcessResult::Outcome::NotFound:
      result.error = "exec: \"" + program->argv[0] + "\": executable file not found in $PATH";
      return result;
    case ProcessResult::Outcome::StartFailed:
      result.error = program->argv[0] + ": " + errnoText(run.startErrno);
      return result;
    case ProcessResult::Outcome::Signaled:
      result.error = program->argv[0] + ": killed by signal " + std::to_string(run.signal);
      return result;
    case ProcessResult::Outcome::Exited:
      if (run.exitCode != 0) {
        result.error = program->argv[0] + ": exit status " + std::to_string(run.exitCode);
        return result;
      }
      break;
  }
  result.ok = true;
  result.text = run.output;
  // Four bytes "ab" CR LF become "ab"; output of fewer than two bytes is left whole, so the
  // subtraction cannot wrap.
  if (program->dropLastTwoBytes && result.text.size() > 1)
    result.text.resize(result.text.size() - 2);
  return result;
}

}  // namespace term
