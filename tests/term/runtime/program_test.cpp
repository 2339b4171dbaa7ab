// The program loop run for real: a child process runs a tiny model on a
// pseudo-terminal, and the test types at it and reads what it draws.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "term/runtime/input_source.hpp"
#include "term/runtime/program.hpp"
#include "tests/fixtures/pseudo_terminal.hpp"
#include "tests/fixtures/vterm_screen.hpp"

namespace {

using namespace std::chrono_literals;

struct Done {
  std::string what;
};

// Counts messages and shows the last one; a few keys do more.
struct TinyModel {
  int messages = 0;
  std::string last = "none";
  int width = 0, height = 0;

  term::Cmd Init() const { return term::Cmd::none(); }

  std::pair<TinyModel, term::Cmd> Update(const term::Msg& msg) const {
    TinyModel next = *this;
    ++next.messages;
    if (const auto* size = std::get_if<term::WindowSizeMsg>(&msg)) {
      next.width = size->width;
      next.height = size->height;
      next.last = "size";
      return {next, term::Cmd::none()};
    }
    if (const auto* done = term::customAs<Done>(msg)) {
      next.last = "task " + done->what;
      return {next, term::Cmd::none()};
    }
    const auto* key = std::get_if<term::KeyMsg>(&msg);
    if (!key) return {next, term::Cmd::none()};
    next.last = "key " + key->text;
    if (key->text == "q") return {next, term::Cmd::quit()};
    if (key->text == "x") throw std::runtime_error("model broke");
    if (key->text == "t")
      return {next, term::Cmd::task([](std::stop_token) -> std::optional<term::Msg> {
                return term::makeMsg(Done{"finished"});
              })};
    if (key->text == "w")  // a task that only ends when told to
      return {next, term::Cmd::batch({term::Cmd::task([](std::stop_token stop) {
                                        std::mutex mutex;
                                        std::condition_variable_any never;
                                        std::unique_lock lock(mutex);
                                        never.wait(lock, stop, [] { return false; });
                                        return std::optional<term::Msg>();
                                      }),
                                      term::Cmd::none()})};
    return {next, term::Cmd::none()};
  }

  void View(term::Canvas& canvas) const {
    const std::string rows[] = {"messages " + std::to_string(messages), "last " + last,
                                "size " + std::to_string(width) + "x" + std::to_string(height)};
    // Before the size is known the frame is as large as its text.
    if (canvas.width() == 0) {
      int widest = 0;
      for (const auto& r : rows) widest = std::max(widest, static_cast<int>(r.size()));
      canvas.resize(widest, 3);
    }
    for (int y = 0; y < 3; ++y) canvas.print(0, y, rows[y], {});
  }
};

// Where the child's standard input and output go, beside the pseudo-terminal.
enum class Redirect { None, StdinFromNull, StdoutToFile };

// A child on a pseudo-terminal running TinyModel. Its RunResult comes back
// through a pipe as "ok" or "failed:<error>", then whether its terminal
// settings came back, then (with standard output in a file) whether anything
// was written into the file; on a line of its own, the last message of the
// model that the loop handed back.
class LoopChild {
 public:
  explicit LoopChild(int columns = 90, int rows = 24, Redirect redirect = Redirect::None)
      : terminal_(columns, rows), screen_(columns, rows) {
    int result[2];
    EXPECT_EQ(::pipe(result), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      if (!terminal_.login()) ::_exit(126);
      ::close(result[0]);
      char outPath[] = "/tmp/program_test_out_XXXXXX";
      if (redirect == Redirect::StdinFromNull) ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
      if (redirect == Redirect::StdoutToFile) ::dup2(::mkstemp(outPath), STDOUT_FILENO);
      // Standard error stays on the terminal whatever else moved.
      struct termios before {};
      ::tcgetattr(STDERR_FILENO, &before);
      const auto [r, finished] = term::runProgram(TinyModel{});
      struct termios after {};
      ::tcgetattr(STDERR_FILENO, &after);
      std::string report = r.status ? "ok" : "failed:" + r.status.error().text;
      report += (before.c_lflag == after.c_lflag && before.c_iflag == after.c_iflag &&
                 before.c_oflag == after.c_oflag)
                    ? "|restored"
                    : "|not restored";
      if (redirect == Redirect::StdoutToFile) {
        char frames[8192] = {};
        [[maybe_unused]] auto got = ::pread(STDOUT_FILENO, frames, sizeof frames - 1, 0);
        report += frames[0] == '\0' ? "|file empty" : "|file written";
        ::unlink(outPath);
      }
      report += "\nlast " + finished.last;
      [[maybe_unused]] auto n = ::write(result[1], report.data(), report.size());
      ::_exit(0);
    }
    ::close(result[1]);
    result_ = result[0];
    terminal_.closeSlave();
  }

  ~LoopChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(result_);
  }

  // Reads the child's output until its screen shows `needle` (or 10 s pass).
  bool waitFor(const std::string& needle) {
    return readUntil([&] { return screen_.text().find(needle) != std::string::npos; });
  }

  // Reads the child's output until `needle` appears in its bytes (or 10 s pass).
  bool waitForBytes(const std::string& needle) {
    return readUntil([&] { return output_.find(needle) != std::string::npos; });
  }

  void type(const std::string& bytes) { ASSERT_TRUE(terminal_.type(bytes)); }

  void resize(int columns, int rows) {
    screen_.resize(columns, rows);
    terminal_.resize(columns, rows);
  }

  void signal(int sig) { ::kill(pid_, sig); }

  // Waits for the child to end and returns its report.
  std::string report() {
    std::string text;
    char buf[512];
    struct pollfd p {
      result_, POLLIN, 0
    };
    while (::poll(&p, 1, 10000) > 0) {
      const ssize_t n = ::read(result_, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<std::size_t>(n));
    }
    drain();
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    const auto newline = text.find('\n');
    if (newline != std::string::npos) {
      finalModel_ = text.substr(newline + 1);
      text.erase(newline);
    }
    return text;
  }

  // After report(): what the model handed back by the loop says it saw last.
  const std::string& finalModel() const { return finalModel_; }

  const std::string& output() const { return output_; }

 private:
  bool readUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      const std::size_t before = output_.size();
      if (terminal_.read(output_, 50ms)) screen_.feed(std::string_view(output_).substr(before));
    }
    return true;
  }

  void drain() { output_ += terminal_.readUntilQuiet(100ms); }

  fixtures::PseudoTerminal terminal_;
  pid_t pid_ = -1;
  int result_ = -1;
  std::string output_;
  std::string finalModel_;
  fixtures::VtermScreen screen_;
};

const std::string kStart = "\x1b[?25l\x1b[?1049h\x1b[2J\x1b[H\x1b[?2004h\x1b[?1002h\x1b[?1006h";
const std::string kRestore =
    "\x1b[2K\r\x1b[?2004l\x1b[?25h\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?1049l";

TEST(ProgramLoop, SetsUpDrawsFirstFrameAndSizeThenQuitsAndRestores) {
  LoopChild child(90, 24);
  ASSERT_TRUE(child.waitFor("size 90x24"));
  // The first frame comes before any message.
  ASSERT_EQ(child.output().rfind(kStart, 0), 0u) << child.output();
  fixtures::VtermScreen first(90, 24);
  first.feed(child.output().substr(0, child.output().find("\x1b[2J", kStart.size())));
  EXPECT_EQ(first.text().rfind("messages 0\nlast none\nsize 0x0", 0), 0u) << first.text();
  child.type("q");
  EXPECT_EQ(child.report(), "ok|restored");
  EXPECT_EQ(child.finalModel(), "last key q");
  const std::string& out = child.output();
  // The final frame (the quit key counted) is drawn before the terminal is restored.
  const auto restore = out.find(kRestore);
  ASSERT_NE(restore, std::string::npos) << out;
  fixtures::VtermScreen last(90, 24);
  last.feed(out.substr(0, restore));
  EXPECT_NE(last.text().find("last key q"), std::string::npos) << last.text();
  EXPECT_EQ(out.size(), restore + kRestore.size()) << "nothing is drawn after the restore";
}

TEST(ProgramLoop, ResizeAndTaskMessagesReachUpdate) {
  LoopChild child(90, 24);
  ASSERT_TRUE(child.waitFor("size 90x24"));
  child.resize(120, 40);
  ASSERT_TRUE(child.waitFor("size 120x40"));
  child.type("t");
  ASSERT_TRUE(child.waitFor("last task finished"));
  child.type("q");
  EXPECT_EQ(child.report(), "ok|restored");
}

TEST(ProgramLoop, QuitStopsTasksThatWaitForTheirStopToken) {
  LoopChild child;
  ASSERT_TRUE(child.waitFor("size 90x24"));
  child.type("w");
  ASSERT_TRUE(child.waitFor("last key w")) << child.output();
  child.type("q");
  EXPECT_EQ(child.report(), "ok|restored");
}

TEST(ProgramLoop, SignalsEndTheLoop) {
  struct Case {
    int signal;
    std::string report;
  };
  for (const Case& c :
       {Case{SIGTERM, "ok|restored"},
        Case{SIGINT, "failed:program was killed: program was interrupted|restored"}}) {
    SCOPED_TRACE(c.signal);
    LoopChild child;
    ASSERT_TRUE(child.waitFor("size 90x24"));
    child.signal(c.signal);
    EXPECT_EQ(child.report(), c.report);
    EXPECT_NE(child.output().find(kRestore), std::string::npos);
  }
}

TEST(ProgramLoop, StopRequestGivesTheTerminalBackAndThenRedrawsEverything) {
  LoopChild child;
  ASSERT_TRUE(child.waitFor("size 90x24"));
  child.signal(SIGTSTP);
  // No shell controls this child's process group, so the kernel does not
  // stop it and it takes the terminal back at once: the same bytes as at the
  // end, the same as at the start, then the whole frame on an erased screen.
  const std::string restart = kRestore + kStart + "\x1b[m\x1b[2J";
  ASSERT_TRUE(child.waitForBytes(restart)) << child.output();
  child.type("k");
  // Three messages in all: the size at the start, the size queued on
  // continuing, then the key, in this order whatever the threads' timing. A
  // key read ahead of that size leaves "last size" on the screen; waiting for
  // the key's frame alone would miss that whenever the two frames came in
  // separate reads.
  ASSERT_TRUE(child.waitFor("messages 3\nlast key k"));
  fixtures::VtermScreen afresh(90, 24);
  afresh.feed(child.output().substr(child.output().find(restart)));
  EXPECT_EQ(afresh.text().rfind("messages ", 0), 0u) << afresh.text();
  EXPECT_NE(afresh.text().find("size 90x24"), std::string::npos) << afresh.text();
  child.type("q");
  EXPECT_EQ(child.report(), "ok|restored");
}

TEST(ProgramLoop, ExceptionInUpdateRestoresTheTerminalAndFails) {
  LoopChild child;
  ASSERT_TRUE(child.waitFor("size 90x24"));
  child.type("x");
  EXPECT_EQ(child.report(), "failed:program was killed: model broke|restored");
  EXPECT_NE(child.output().find(kRestore), std::string::npos);
}

TEST(ProgramLoop, ControlCIsAKeyInRawMode) {
  LoopChild child;
  ASSERT_TRUE(child.waitFor("size 90x24"));
  child.type("\x03");
  ASSERT_TRUE(child.waitFor("last key ctrl+c"));
  child.type("q");
  EXPECT_EQ(child.report(), "ok|restored");
}

TEST(ProgramLoop, KeysComeFromTheTerminalWhenStandardInputIsRedirected) {
  LoopChild child(90, 24, Redirect::StdinFromNull);
  ASSERT_TRUE(child.waitFor("size 90x24"));
  child.type("k");
  ASSERT_TRUE(child.waitFor("last key k"));
  child.type("q");
  EXPECT_EQ(child.report(), "ok|restored");
}

TEST(ProgramLoop, WithStandardOutputInAFileTheFramesGoToTheTerminalSizedFromIt) {
  LoopChild child(90, 24, Redirect::StdoutToFile);
  ASSERT_TRUE(child.waitFor("size 90x24"));
  child.type("q");
  EXPECT_EQ(child.report(), "ok|restored|file empty");
}

TEST(ProgramLoop, WithoutAnyTerminalFailsBeforeTouchingTheScreen) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();  // no controlling terminal, so "/dev/tty" cannot be opened
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    const term::RunResult r = term::runProgram(TinyModel{}).result;
    const std::string report = r.status ? "ok:" : "failed:" + r.status.error().text;
    [[maybe_unused]] auto n = ::write(out[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buf[512];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  ::waitpid(pid, nullptr, 0);
  EXPECT_EQ(text, "failed:could not open a new TTY: No such device or address");
}

// A signal that arrives the moment raw mode is on, before the program does
// anything else: the child is traced, stopped as its tcsetattr returns, sent
// SIGHUP there, and let go. The terminal must come back all the same.
TEST(ProgramLoop, AFatalSignalTheMomentRawModeIsOnGivesTheTerminalBack) {
  const fixtures::PseudoTerminal terminal;
  const termios before = terminal.settings();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!terminal.login()) ::_exit(126);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(3);
    ::raise(SIGSTOP);
    (void)term::runProgram(TinyModel{});
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  if (WIFEXITED(status)) GTEST_SKIP() << "tracing is not allowed here";
  ASSERT_TRUE(WIFSTOPPED(status));
  ASSERT_EQ(::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL),
            0);

  // From one syscall stop to the next until the terminal is raw.
  bool signalled = false;
  int signalToPass = 0;
  while (true) {
    ASSERT_EQ(::ptrace(PTRACE_SYSCALL, pid, nullptr, signalToPass), 0);
    signalToPass = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the program ended before raw mode";
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      if (WSTOPSIG(status) == SIGHUP && signalled) break;
      signalToPass = WSTOPSIG(status);
      continue;
    }
    // The first stop that finds echo off is where the call that turned it
    // off returns. The signal goes to that thread, which is the traced one.
    if (!signalled && !(terminal.settings().c_lflag & ECHO)) {
      ::syscall(SYS_tgkill, pid, pid, SIGHUP);
      signalled = true;
    }
  }
  // The SIGHUP is about to be delivered: let the program have it, untraced.
  ASSERT_EQ(::ptrace(PTRACE_DETACH, pid, nullptr, SIGHUP), 0);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
  const termios after = terminal.settings();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

// The input source on descriptors that end or fail in ways a terminal rarely
// does, and on a terminal that goes away.
std::vector<std::string> keyTexts(const std::vector<term::Msg>& msgs) {
  std::vector<std::string> texts;
  for (const auto& m : msgs) texts.push_back(std::get<term::KeyMsg>(m).text);
  return texts;
}

TEST(InputSource, EndOfInputEndsReadingWithoutFailure) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ASSERT_EQ(::write(p[1], "ab\r", 3), 3);
  ::close(p[1]);
  term::InputSource source(p[0]);
  std::vector<term::Msg> msgs;
  EXPECT_EQ(source.read(msgs), term::InputSource::Outcome::Read);
  EXPECT_EQ(source.read(msgs), term::InputSource::Outcome::Ended);
  ::close(p[0]);
  EXPECT_EQ(keyTexts(msgs), (std::vector<std::string>{"ab", "enter"}));
}

TEST(InputSource, ReadFailureIsReportedWithItsCause) {
  const int dir = ::open("/", O_RDONLY | O_DIRECTORY);  // poll says readable, read fails
  ASSERT_GE(dir, 0);
  term::InputSource source(dir);
  std::vector<term::Msg> msgs;
  EXPECT_EQ(source.read(msgs), term::InputSource::Outcome::Failed);
  ::close(dir);
  EXPECT_EQ(source.error().text, "Is a directory");
}

TEST(InputSource, CutOffSequenceIsDecodedOnceItsQuietSpellHasPassed) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  term::InputSource source(p[0]);
  EXPECT_FALSE(source.deadline()) << "nothing kept back, nothing to wait for";
  // Nothing follows the escape byte, so once no byte has come for a while it
  // is the Escape key, without any further read.
  ASSERT_EQ(::write(p[1], "a\x1b", 2), 2);
  std::vector<term::Msg> msgs;
  ASSERT_EQ(source.read(msgs), term::InputSource::Outcome::Read);
  EXPECT_EQ(keyTexts(msgs), (std::vector<std::string>{"a"}));
  const auto due = source.deadline();
  ASSERT_TRUE(due);
  source.flushDue(msgs, *due - 1ms);
  EXPECT_EQ(msgs.size(), 1u) << "the tail still waits for the rest of its bytes";
  source.flushDue(msgs, *due);
  EXPECT_EQ(keyTexts(msgs), (std::vector<std::string>{"a", "esc"}));
  EXPECT_FALSE(source.deadline());
  ::close(p[1]);
  ::close(p[0]);
}

// A lone Esc is read, and the next byte comes in a later read: within the
// quiet spell the two are Alt and the key, as a terminal sends them; after
// it, however late the loop got to read it, the byte is a key of its own.
TEST(InputSource, ALoneEscWhoseQuietSpellPassedIsNotJoinedToALaterKey) {
  for (const auto& [after, want] :
       {std::pair{10ms, std::vector<std::string>{"alt+q"}},
        std::pair{term::InputSource::kQuietSpell, std::vector<std::string>{"esc", "q"}},
        std::pair{std::chrono::milliseconds(500), std::vector<std::string>{"esc", "q"}}}) {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    term::InputSource source(p[0]);
    const auto start = term::InputSource::Clock::now();
    std::vector<term::Msg> msgs;
    ASSERT_EQ(::write(p[1], "\x1b", 1), 1);
    ASSERT_EQ(source.read(msgs, start), term::InputSource::Outcome::Read);
    EXPECT_TRUE(msgs.empty());
    ASSERT_EQ(::write(p[1], "q", 1), 1);
    ASSERT_EQ(source.read(msgs, start + after), term::InputSource::Outcome::Read);
    EXPECT_EQ(keyTexts(msgs), want) << after.count() << " ms";
    ::close(p[1]);
    ::close(p[0]);
  }
}

TEST(InputSource, TerminalThatHangsUpIsReportedAsGone) {
  fixtures::PseudoTerminal terminal;
  struct termios raw = terminal.settings();
  ::cfmakeraw(&raw);
  ::tcsetattr(terminal.slave(), TCSANOW, &raw);
  term::InputSource source(terminal.slave());
  ASSERT_TRUE(terminal.type("k"));
  std::vector<term::Msg> msgs;
  EXPECT_EQ(source.read(msgs), term::InputSource::Outcome::Read);
  EXPECT_EQ(keyTexts(msgs), (std::vector<std::string>{"k"}));
  terminal.closeMaster();
  EXPECT_EQ(source.read(msgs), term::InputSource::Outcome::HungUp);
}

}  // namespace
