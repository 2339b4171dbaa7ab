#pragma once
// Gives the terminal back when the process is about to die: on every signal
// whose default action ends the process (and that the loop does not watch
// itself, unless asked to) and on std::terminate. Everything is prepared when armed; the
// handler makes only async-signal-safe calls (one tcsetattr, one write) and
// then lets the signal's default action end the process, so that the exit
// status still tells which signal it was. Before the loop it also gives the
// terminal back across a stop request (async-signal-safe calls only, too).

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <span>
#include <string_view>

namespace term {

// The signals handled: every one whose default action ends the process
// (the real-time ones included, whose numbers are known only at run time),
// without the ones the loop watches itself (INT, TERM). SIGKILL cannot be.
std::span<const int> fatalSignals();

// The signals the loop watches itself. Before the loop takes the terminal
// nobody watches them, and their default action ends the process as the
// others do: a guard armed then handles them too.
inline constexpr int kInterruptSignals[] = {SIGINT, SIGTERM};

// Interrupts::Handled also takes the stop request (SIGTSTP, Ctrl+Z), which the
// loop watches too: before the loop its default action would stop the process
// with the terminal in whatever mode it had been put, and leave it so to the
// shell.
enum class Interrupts { LeftToTheLoop, Handled };

// Armed at most once at a time (the terminal is one per process).
class FatalSignalGuard {
 public:
  explicit FatalSignalGuard(Interrupts interrupts = Interrupts::LeftToTheLoop)
      : interrupts_(interrupts) {}
  FatalSignalGuard(const FatalSignalGuard&) = delete;
  FatalSignalGuard& operator=(const FatalSignalGuard&) = delete;
  ~FatalSignalGuard() { disarm(); }

  // From now on a fatal signal sets `settings` on `modeFd` and writes `bytes`
  // (cut at 1 KiB) to `outFd` before the process ends. Signals found ignored
  // stay ignored. Arming again replaces what is restored.
  //
  // With Interrupts::Handled a stop request does the same, then drops what
  // was typed and not yet read (it was meant for this program, not for the
  // shell that takes the terminal, and holds the answer to a query that is
  // still out) and stops the process. Once continued it sets the modes that
  // were in force at the stop again and writes `askAgain` (cut at 1 KiB) to
  // `outFd`: the query whose answer was dropped, if one is out. Nothing else
  // is written back, so `bytes` should be empty unless nothing follows a stop.
  void arm(int modeFd, const termios& settings, int outFd, std::string_view bytes,
           std::string_view askAgain = {});
  // Puts the former handlers back; nothing is restored any more.
  void disarm();
  // While stopped the terminal is the shell's: nothing is restored (and a
  // stop request only stops) until resume() (the handlers stay).
  void pause();
  void resume();

 private:
  std::span<const int> handled() const;

  Interrupts interrupts_;
  bool installed_ = false;
};

// Stops the process as SIGTSTP does by default and returns once it is
// continued; at once where the kernel does not stop it (a process group that
// no shell controls). Async-signal-safe: the stop handler calls it, where
// SIGTSTP is blocked, and so does the loop when it is asked to stop.
void stopAsByDefault();

}  // namespace term
