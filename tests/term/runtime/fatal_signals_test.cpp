#include "term/runtime/fatal_signals.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <functional>
#include <string>

namespace {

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
  int master = -1, slave = -1;
  EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios cooked{};
  ::tcgetattr(slave, &cooked);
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
  pollfd p{master, POLLIN, 0};
  char buffer[256];
  while (::poll(&p, 1, 100) > 0) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    ending.written.append(buffer, static_cast<std::size_t>(n));
  }
  ::tcgetattr(slave, &ending.after);
  ::close(slave);
  ::close(master);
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
  for (int sig : {SIGSEGV, SIGUSR1, SIGHUP}) {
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
