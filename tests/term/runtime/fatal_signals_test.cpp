#include "term/runtime/fatal_signals.hpp"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <functional>
#include <string>

#include "tests/fixtures/pseudo_terminal.hpp"

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kEndBytes = "\x1b[?25h\x1b[?1049l";

struct Ending {
  int status = 0;
  std::string written;
  termios after{};
};

// Runs `die` in a child that has armed the guard for a pseudo-terminal in raw
// mode (after `before`), and tells how the child ended, what reached the
// terminal and the terminal's modes afterwards.
Ending runArmed(
    const std::function<void(term::FatalSignalGuard&)>& die,
    const std::function<void()>& before = [] {},
    term::Interrupts interrupts = term::Interrupts::LeftToTheLoop) {
  Ending ending;
  fixtures::PseudoTerminal terminal;
  const int slave = terminal.slave();
  const termios cooked = terminal.settings();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    termios raw = cooked;
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    before();
    term::FatalSignalGuard guard(interrupts);
    guard.arm(slave, cooked, slave, kEndBytes);
    die(guard);
    ::_exit(0);
  }
  ::waitpid(pid, &ending.status, 0);
  // The child is gone: with the slave side closed here too, the reading ends
  // with what it wrote.
  terminal.closeSlave();
  ending.written = terminal.readUntilQuiet(2s);
  ending.after = terminal.settings();
  return ending;
}

TEST(FatalSignalGuard, TerminateRestoresTheTerminalThenAborts) {
  const Ending e = runArmed([](auto&) { std::terminate(); });
  ASSERT_TRUE(WIFSIGNALED(e.status));
  EXPECT_EQ(WTERMSIG(e.status), SIGABRT);
  EXPECT_EQ(e.written, kEndBytes) << "once, though the abort that follows is fatal too";
  EXPECT_TRUE(e.after.c_lflag & ECHO);
  EXPECT_TRUE(e.after.c_lflag & ICANON);
}

TEST(FatalSignalGuard, ASignalRestoresTheTerminalAndEndsTheProcessAsItsOwn) {
  // The uncommon ones too, and the real-time ones, whose default ends the
  // process as well.
  for (int sig :
       {SIGSEGV, SIGUSR1, SIGHUP, SIGSYS, SIGTRAP, SIGSTKFLT, SIGPWR, SIGIO, SIGRTMIN, SIGRTMAX}) {
    const Ending e = runArmed([sig](auto&) { ::raise(sig); });
    ASSERT_TRUE(WIFSIGNALED(e.status)) << sig;
    EXPECT_EQ(WTERMSIG(e.status), sig);
    EXPECT_EQ(e.written, kEndBytes) << sig;
    EXPECT_TRUE(e.after.c_lflag & ECHO) << sig;
  }
}

// Before the loop watches INT and TERM, a guard takes them as fatal signals;
// once the loop watches them they are its own, and the guard leaves them be.
TEST(FatalSignalGuard, InterruptsAreHandledOnlyWhenAskedFor) {
  for (int sig : {SIGINT, SIGTERM}) {
    const Ending handled =
        runArmed([sig](auto&) { ::raise(sig); }, [] {}, term::Interrupts::Handled);
    ASSERT_TRUE(WIFSIGNALED(handled.status)) << sig;
    EXPECT_EQ(WTERMSIG(handled.status), sig);
    EXPECT_EQ(handled.written, kEndBytes) << sig;
    EXPECT_TRUE(handled.after.c_lflag & ECHO) << sig;

    const Ending left = runArmed([sig](auto&) { ::raise(sig); });
    ASSERT_TRUE(WIFSIGNALED(left.status)) << sig;
    EXPECT_EQ(WTERMSIG(left.status), sig);
    EXPECT_EQ(left.written, "") << sig;
  }
}

TEST(FatalSignalGuard, AnIgnoredSignalStaysIgnored) {
  const Ending e = runArmed([](auto&) { ::raise(SIGPIPE); }, [] { ::signal(SIGPIPE, SIG_IGN); });
  ASSERT_TRUE(WIFEXITED(e.status));
  EXPECT_EQ(e.written, "");
}

TEST(FatalSignalGuard, PausedItLeavesTheTerminalAsItIs) {
  const Ending e = runArmed([](term::FatalSignalGuard& guard) {
    guard.pause();
    ::raise(SIGQUIT);
  });
  ASSERT_TRUE(WIFSIGNALED(e.status));
  EXPECT_EQ(WTERMSIG(e.status), SIGQUIT);
  EXPECT_EQ(e.written, "");
}

}  // namespace

// Before the loop a stop request gives the terminal back across the stop: the
// shell gets its modes and none of what was typed for this program (the
// answer to a query among it); once continued, the modes in force at the stop
// are set again and the query whose answer was dropped goes out again.
TEST(FatalSignalGuard, AStopBeforeTheLoopGivesTheTerminalBackUntilContinued) {
  constexpr std::string_view kQuestion = "\x1b]11;?\x1b\\";
  const fixtures::PseudoTerminal terminal;
  const int slave = terminal.slave();
  const termios cooked = terminal.settings();
  termios raw = cooked;
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A process group of its own below a parent in the same session: one a
    // stop really stops.
    ::setpgid(0, 0);
    term::FatalSignalGuard guard(term::Interrupts::Handled);
    guard.arm(slave, cooked, slave, "", kQuestion);
    char c;
    if (::read(go[0], &c, 1) != 1) ::_exit(2);
    ::raise(SIGTSTP);
    termios after{};
    ::tcgetattr(slave, &after);
    ::_exit(after.c_lflag == raw.c_lflag ? 0 : 3);
  }
  ::close(go[0]);
  // Typed, and an answer, while the program is busy and reads nothing.
  ASSERT_TRUE(terminal.type("typed\x1b[?1;2c"));
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  const termios stopped = terminal.settings();
  EXPECT_EQ(stopped.c_lflag, cooked.c_lflag);
  EXPECT_EQ(stopped.c_iflag, cooked.c_iflag);
  int pending = -1;
  ::ioctl(slave, FIONREAD, &pending);
  EXPECT_EQ(pending, 0) << "left for the shell to read";

  ::kill(pid, SIGCONT);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the modes in force at the stop are not back";
  std::string written;
  while (terminal.read(written, 0ms)) {
  }
  EXPECT_EQ(written, kQuestion);
  ::close(go[1]);
}
