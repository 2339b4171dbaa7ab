#include "app/go_back_prompt.hpp"

#include <errno.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "term/runtime/fatal_signals.hpp"
#include "term/runtime/tty.hpp"

namespace app {
namespace {

constexpr char kCtrlC = 0x03;
constexpr char kCtrlD = 0x04;
constexpr char kCtrlZ = 0x1a;

// One key at a time, unechoed. Ctrl+C and Ctrl+Z arrive as keys: Ctrl+C
// quits with the recipe's status (the signal's default would end the program
// with its own), and Ctrl+Z suspends through the guard, which gives the
// terminal back meanwhile.
termios keyMode(const termios& saved) {
  termios mode = saved;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

AfterRecipe readAnswer(int fd) {
  while (true) {
    char c = 0;
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return AfterRecipe::Quit;  // the end of input, or a terminal gone
    if (c == '\r' || c == '\n') return AfterRecipe::GoBack;
    if (c == 'q' || c == 'Q' || c == kCtrlC || c == kCtrlD) return AfterRecipe::Quit;
    if (c == kCtrlZ) ::raise(SIGTSTP);
  }
}

void ask(const std::string& announced, int status) {
  std::printf("\nRecipe %s ended with status %d.\n", announced.c_str(), status);
  std::fputs("Press Enter to go back to the recipes, or q to quit", stdout);
  std::fflush(stdout);
}

}  // namespace

AfterRecipe askToGoBack(const std::string& announced, int status) {
  AfterRecipe answer = AfterRecipe::Quit;
  term::InputTerminal terminal;
  termios saved{};
  if (terminal.open() && ::tcgetattr(terminal.fd(), &saved) == 0) {
    const int fd = terminal.fd();
    term::FatalSignalGuard guard(term::Interrupts::Handled);
    guard.arm(fd, saved, STDOUT_FILENO, {});
    // Keys typed while the recipe ran were meant for it, not for this
    // question; a key typed once the question shows is the answer, so the
    // mode is set before it is asked.
    const termios mode = keyMode(saved);
    const bool keys = ::tcsetattr(fd, TCSAFLUSH, &mode) == 0;
    ask(announced, status);
    if (keys) {
      answer = readAnswer(fd);
      (void)::tcsetattr(fd, TCSANOW, &saved);
    }
    guard.disarm();
  } else {
    ask(announced, status);
  }
  std::fputs("\n", stdout);
  std::fflush(stdout);
  return answer;
}

}  // namespace app
