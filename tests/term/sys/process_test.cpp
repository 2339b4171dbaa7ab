#include "term/sys/process.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/fixtures/ready_fifo.hpp"

namespace {

namespace fs = std::filesystem;
using Outcome = term::ProcessResult::Outcome;
using namespace std::chrono_literals;

// A scratch directory of fake programs, put in front of PATH for the test.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tovrel-process-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    const char* old = std::getenv("PATH");
    hadPath_ = old != nullptr;
    if (hadPath_) oldPath_ = old;
    setPath(dir_.string() + ":" + oldPath_);
  }
  void TearDown() override {
    if (hadPath_)
      ::setenv("PATH", oldPath_.c_str(), 1);
    else
      ::unsetenv("PATH");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static void setPath(const std::string& path) { ::setenv("PATH", path.c_str(), 1); }

  std::string write(const std::string& name, const std::string& text, mode_t mode = 0755) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    ::chmod(p.c_str(), mode);
    return p.string();
  }
  std::string script(const std::string& name, const std::string& body) {
    return write(name, "#!/bin/sh\n" + body + "\n");
  }
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
  std::string oldPath_;
  bool hadPath_ = false;
};

term::ProcessResult capture(const std::vector<std::string>& argv, bool merge = true,
                            std::chrono::milliseconds timeout = 20s) {
  return term::runCaptured(argv, {.mergeStderr = merge, .timeout = timeout});
}

TEST_F(ProcessTest, LookPathSkipsWhatCannotRunAndTakesTheFirstThatCan) {
  const fs::path second = dir_ / "second";
  fs::create_directory(second);
  write("plain", "#!/bin/sh\n", 0644);
  fs::create_directory(dir_ / "adir");
  ::chmod((dir_ / "adir").c_str(), 0755);
  std::ofstream(second / "plain") << "#!/bin/sh\n";
  ::chmod((second / "plain").c_str(), 0755);
  std::ofstream(second / "adir") << "#!/bin/sh\n";
  ::chmod((second / "adir").c_str(), 0700);
  script("tool", "");
  std::ofstream(second / "tool") << "#!/bin/sh\n";
  ::chmod((second / "tool").c_str(), 0755);
  setPath(dir_.string() + ":" + second.string());

  EXPECT_EQ(term::lookPath("plain"), (second / "plain").string());  // no execute bit first
  EXPECT_EQ(term::lookPath("adir"), (second / "adir").string());    // a directory first
  EXPECT_EQ(term::lookPath("tool"), (dir_ / "tool").string());
  // Nothing that can run: the file that cannot is found, and refused at the start.
  write("onlyplain", "#!/bin/sh\n", 0644);
  EXPECT_EQ(term::lookPath("onlyplain"), (dir_ / "onlyplain").string());
  EXPECT_EQ(term::lookPath("absent"), "");
  EXPECT_EQ(term::lookPath(""), "");
  EXPECT_EQ(term::lookPath("./whatever/x"), "./whatever/x");  // with a slash: as it is

  ::unsetenv("PATH");
  EXPECT_EQ(term::lookPath("tool"), "");
}

TEST_F(ProcessTest, LookPathReadsAnEmptyEntryAsTheCurrentDirectory) {
  script("here", "");
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  for (const std::string path : {":/nonexistent", "/nonexistent:", "/nonexistent::/x"}) {
    setPath(path);
    const std::string found = term::lookPath("here");
    EXPECT_TRUE(found == "./here") << path << " gave " << found;
  }
  setPath("/nonexistent");
  EXPECT_EQ(term::lookPath("here"), "");
  fs::current_path(cwd);
}

TEST_F(ProcessTest, CapturesOutputAndErrorInTheOrderWritten) {
  script("chatty", "echo one; echo two >&2; echo three; echo four >&2");
  const auto merged = capture({"chatty"}, true);
  EXPECT_EQ(merged.outcome, Outcome::Exited);
  EXPECT_EQ(merged.exitCode, 0);
  EXPECT_EQ(merged.output, "one\ntwo\nthree\nfour\n");
  EXPECT_EQ(merged.path, (dir_ / "chatty").string());

  // Unmerged, the error output goes nowhere rather than onto the screen.
  EXPECT_EQ(capture({"chatty"}, false).output, "one\nthree\n");
}

TEST_F(ProcessTest, PassesArgumentsWithoutAShell) {
  script("args", R"(for a in "$@"; do printf '[%s]' "$a"; done)");
  const auto r = capture({"args", "-n", "a b", "$(echo x)", ";", "*"});
  EXPECT_EQ(r.output, "[-n][a b][$(echo x)][;][*]");
}

TEST_F(ProcessTest, StandardInputIsEmpty) {
  script("reader", "cat; echo \"end $?\"");
  const auto r = capture({"reader"});
  EXPECT_EQ(r.output, "end 0\n");
}

TEST_F(ProcessTest, ReadsOutputLargerThanAPipeHolds) {
  script("big", "head -c 300000 /dev/zero; echo done >&2");
  const auto r = capture({"big"});
  EXPECT_EQ(r.outcome, Outcome::Exited);
  ASSERT_EQ(r.output.size(), 300005u);
  EXPECT_EQ(r.output.substr(300000), "done\n");
}

TEST_F(ProcessTest, ReportsHowTheChildEnded) {
  ::rlimit noCore{0, 0};
  ::rlimit old{};
  ::getrlimit(RLIMIT_CORE, &old);
  noCore.rlim_max = old.rlim_max;
  ::setrlimit(RLIMIT_CORE, &noCore);

  script("fails", "echo some output; exit 2");
  script("segv", "kill -SEGV $$");
  script("killed", "kill -KILL $$");
  write("noexec", "#!/bin/sh\necho hi\n", 0644);
  write("nointerp", "#!/nonexistent/sh\n");
  // No "#!" line: the kernel refuses it, and it runs through /bin/sh as
  // execvp runs it, with its arguments.
  write("noshebang", "echo \"by sh: $0 $1\"\nexit 4\n");

  const auto fails = capture({"fails"});
  EXPECT_EQ(fails.outcome, Outcome::Exited);
  EXPECT_EQ(fails.exitCode, 2);
  EXPECT_EQ(fails.output, "some output\n");

  const auto segv = capture({"segv"});
  EXPECT_EQ(segv.outcome, Outcome::Signaled);
  EXPECT_EQ(segv.signal, SIGSEGV);
  EXPECT_FALSE(segv.coreDumped);

  const auto killed = capture({"killed"});
  EXPECT_EQ(killed.outcome, Outcome::Signaled);
  EXPECT_EQ(killed.signal, SIGKILL);

  // Found but not executable: it is tried and refused, as execvp would.
  const auto noexec = capture({"noexec"});
  EXPECT_EQ(noexec.outcome, Outcome::StartFailed);
  EXPECT_EQ(noexec.startErrno, EACCES);
  EXPECT_EQ(noexec.path, (dir_ / "noexec").string());
  EXPECT_EQ(capture({"not-there-at-all"}).outcome, Outcome::NotFound);

  const auto nointerp = capture({"nointerp"});
  EXPECT_EQ(nointerp.outcome, Outcome::StartFailed);
  EXPECT_EQ(nointerp.startErrno, ENOENT);
  EXPECT_EQ(nointerp.path, (dir_ / "nointerp").string());

  const auto noshebang = capture({"noshebang", "arg"});
  EXPECT_EQ(noshebang.outcome, Outcome::Exited);
  EXPECT_EQ(noshebang.exitCode, 4);
  EXPECT_EQ(noshebang.output, "by sh: " + (dir_ / "noshebang").string() + " arg\n");

  // Named with a slash, a file without an execute bit is tried and refused.
  const auto denied = capture({(dir_ / "noexec").string()});
  EXPECT_EQ(denied.outcome, Outcome::StartFailed);
  EXPECT_EQ(denied.startErrno, EACCES);

  ::setrlimit(RLIMIT_CORE, &old);
}

TEST_F(ProcessTest, ReportsACoreImage) {
  std::ifstream pattern("/proc/sys/kernel/core_pattern");
  std::string how;
  std::getline(pattern, how);
  ::rlimit lim{};
  ::getrlimit(RLIMIT_CORE, &lim);
  if (how.empty() || how[0] == '|' || how.find('/') != std::string::npos || lim.rlim_max == 0) {
    GTEST_SKIP() << "cores are not written into the working directory here";
  }
  script("dumps", "cd \"$(dirname \"$0\")\" && ulimit -c unlimited && kill -SEGV $$");
  const auto r = capture({"dumps"});
  EXPECT_EQ(r.outcome, Outcome::Signaled);
  EXPECT_EQ(r.signal, SIGSEGV);
  EXPECT_TRUE(r.coreDumped);
}

TEST_F(ProcessTest, ChildStartsWithDefaultSignalsEvenWhenWeIgnoreOrBlockThem) {
  script("selfint", "kill -INT $$; echo survived");
  script("selfterm", "kill -TERM $$; echo survived");
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction oldInt {};
  ::sigaction(SIGINT, &ignore, &oldInt);
  sigset_t term, oldMask;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  ::pthread_sigmask(SIG_BLOCK, &term, &oldMask);

  const auto i = capture({"selfint"});
  const auto t = capture({"selfterm"});

  ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  ::sigaction(SIGINT, &oldInt, nullptr);

  EXPECT_EQ(i.outcome, Outcome::Signaled);
  EXPECT_EQ(i.signal, SIGINT);
  EXPECT_EQ(t.outcome, Outcome::Signaled);
  EXPECT_EQ(t.signal, SIGTERM);
}

// Gone, or at most a zombie waiting for its reaper. The kill lands
// asynchronously: a descriptor for the process becomes readable the moment it
// has ended, and poll() waits for that (the limit only keeps a survivor from
// hanging the suite).
bool gone(pid_t pid) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;  // already reaped
  pollfd p{fd, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&p, 1, 2000);
  } while (ready < 0 && errno == EINTR);
  ::close(fd);
  return ready > 0;
}

// The clock a capture's timeout is measured on, for a child that says when it
// runs (`echo > "$fifo"`): it stands still until then, and afterwards moves a
// quarter of a second each time it is looked at. A one-second deadline then
// passes after a few turns of the capture's loop, each of which still waits
// for the child's output as it would, and never after a real second.
class ChildClock {
 public:
  explicit ChildClock(const fs::path& fifo)
      : running_(fifo), watcher_([this] {
          (void)running_.wait();  // a child that never tells starts the clock too
          moving_ = true;
        }) {}
  ~ChildClock() { watcher_.join(); }
  ChildClock(const ChildClock&) = delete;
  ChildClock& operator=(const ChildClock&) = delete;

  std::function<std::chrono::steady_clock::time_point()> now() {
    return [this] {
      if (moving_) looks_ += 1;
      return start_ + looks_.load() * 250ms;
    };
  }

 private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  const fixtures::ReadyFifo running_;
  std::atomic<bool> moving_ = false;
  std::atomic<int> looks_ = 0;
  std::thread watcher_;
};

// Every run below would otherwise take 30 s or fill the memory: each must end
// on its own terms, well before the sleeps its children start would.
TEST_F(ProcessTest, CaptureIsBoundedInTimeAndSize) {
  struct Case {
    const char* name;
    std::string body;  // background children write their ids to the file "pids"
    // Measured on a ChildClock (the body tells it when the child runs), or
    // on the real clock, where no case waits for it.
    std::chrono::milliseconds timeout;
    bool onChildClock;
    std::size_t limit;
    Outcome outcome;
    int codeOrSignal;
    bool truncated;
    std::string output;
    bool outputBegins;  // the output begins with `output` rather than being it
  };
  const std::string pids = " echo $! >> \"$(dirname \"$0\")/pids\";";
  const std::string running = "echo > \"$(dirname \"$0\")/running\"; ";
  const std::vector<Case> cases = {
      {"silent child past the deadline", running + "exec sleep 30", 1s, true, 1 << 20,
       Outcome::Signaled, SIGKILL, false, "", false},
      {"child writing without end past the deadline", running + "while :; do echo y; done", 1s,
       true, 1 << 30, Outcome::Signaled, SIGKILL, false, "y\ny\n", true},
      {"output at the limit", "yes >/dev/null &" + pids + " exec yes", 20s, false, 65536,
       Outcome::Signaled, SIGKILL, true, "y\ny\n", true},
      {"output exactly as long as the limit", "head -c 65536 /dev/zero", 20s, false, 65536,
       Outcome::Exited, 0, false, std::string(65536, '\0'), false},
      {"ended child, background holder of the pipe", "echo started; sleep 30 &" + pids, 20s, false,
       1 << 20, Outcome::Exited, 0, false, "started\n", false},
      {"ended child with its own status, background writer",
       "echo started; (sleep 0.05; while :; do echo bg; done) &" + pids + " exit 3", 20s, false,
       1 << 20, Outcome::Exited, 3, false, "started\n", true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir_ / "pids");
    script("child", c.body);
    term::CaptureOptions options{
        .mergeStderr = true, .timeout = c.timeout, .maxOutputBytes = c.limit};
    std::optional<ChildClock> clock;
    if (c.onChildClock) options.now = clock.emplace(dir_ / "running").now();
    const auto start = std::chrono::steady_clock::now();
    const auto r = term::runCaptured({"child"}, options);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, 5s) << c.name;
    EXPECT_EQ(r.outcome, c.outcome) << c.name;
    EXPECT_EQ(c.outcome == Outcome::Exited ? r.exitCode : r.signal, c.codeOrSignal) << c.name;
    EXPECT_EQ(r.truncated, c.truncated) << c.name;
    // A cut output holds exactly the limit, never more.
    EXPECT_LE(r.output.size(), c.limit) << c.name;
    if (c.truncated) {
      EXPECT_EQ(r.output.size(), c.limit) << c.name;
    }
    if (c.outputBegins) {
      EXPECT_EQ(r.output.substr(0, c.output.size()), c.output) << c.name;
    } else {
      EXPECT_EQ(r.output, c.output) << c.name;
    }
    std::ifstream left(dir_ / "pids");
    for (pid_t pid; left >> pid;) EXPECT_TRUE(gone(pid)) << c.name << ": " << pid << " is left";
  }
}

TEST_F(ProcessTest, RunsWithoutATerminalAndAStopEndsTheRunAtOnce) {
  // A session of its own: no controlling terminal to open, to be stopped by
  // or to write over the screen through.
  script("lonely",
         "if (exec 3</dev/tty) 2>/dev/null; then echo terminal; else echo none; fi\n"
         "set -- $(cat /proc/$$/stat); echo \"$1 $6 $5\"");
  const auto alone = capture({"lonely"});
  ASSERT_EQ(alone.outcome, Outcome::Exited);
  std::istringstream said(alone.output);
  std::string terminal;
  pid_t pid = 0, session = 0, group = 0;
  said >> terminal >> pid >> session >> group;
  EXPECT_EQ(terminal, "none");
  EXPECT_EQ(session, pid);
  EXPECT_EQ(group, pid);

  // A child that stops (nobody would continue it) is killed with its group
  // rather than waited for until the deadline.
  script("stops", "sleep 30 & echo $! > \"$(dirname \"$0\")/pids\"; echo before; kill -STOP $$");
  const auto start = std::chrono::steady_clock::now();
  const auto stopped = capture({"stops"}, true, 20s);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(stopped.outcome, Outcome::Stopped);
  EXPECT_EQ(stopped.signal, SIGSTOP);
  std::ifstream left(dir_ / "pids");
  for (pid_t p; left >> p;) EXPECT_TRUE(gone(p)) << p << " is left";
}

TEST_F(ProcessTest, StopRequestEndsTheRunWithoutWaitingForTheChild) {
  const fixtures::ReadyFifo started(dir_ / "started");
  script("hang", "echo > \"$(dirname \"$0\")/started\"; sleep 30");
  std::stop_source source;
  // The stop comes once the child runs (or, should it never tell, after the
  // wait's limit, so that the test still ends).
  bool childRan = false;
  std::thread stopper([&] {
    childRan = started.wait();
    source.request_stop();
  });
  term::CaptureOptions options;
  options.stop = source.get_token();
  const auto r = term::runCaptured({"hang"}, options);
  stopper.join();
  EXPECT_TRUE(childRan);
  EXPECT_EQ(r.outcome, Outcome::Signaled);
  EXPECT_EQ(r.signal, SIGKILL);
}

// Whatever ends the run, nothing the child started is left: not a holder of
// the pipe in a session of its own, not one whose parent is gone, not even
// when the process that ran it is killed outright.
TEST_F(ProcessTest, NothingTheChildStartedOutlivesTheRun) {
  enum class End { ChildEnds, StopRequest, RunnerKilled };
  struct Case {
    const char* name;
    End end;
  };
  const fs::path pids = dir_ / "pids";
  // Two holders of the pipe: one in a session (so a group) of its own, one
  // whose parent has gone; each writes its id once it runs.
  script(
      "leaves",
      "setsid sh -c 'echo $$ >> \"$0\"; exec sleep 30' \"$(dirname \"$0\")/pids\" &\n"
      "( sh -c 'echo $$ >> \"$0\"; exec sleep 30' \"$(dirname \"$0\")/pids\" & ) \n"
      "while [ \"$(wc -l < \"$(dirname \"$0\")/pids\" 2>/dev/null)\" != 2 ]; do sleep 0.01; done\n"
      "echo both; [ \"$1\" = end ] || sleep 30");
  const auto bothRunning = [&] {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(pids);
      int lines = 0;
      for (std::string line; std::getline(in, line);) ++lines;
      if (lines == 2) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  };
  for (const Case c : {Case{"child ends", End::ChildEnds}, Case{"stop request", End::StopRequest},
                       Case{"runner killed", End::RunnerKilled}}) {
    fs::remove(pids);
    if (c.end == End::RunnerKilled) {
      const pid_t runner = ::fork();
      if (runner == 0) {
        (void)term::runCaptured({"leaves"}, {});
        ::_exit(0);
      }
      ASSERT_TRUE(bothRunning()) << c.name;
      ::kill(runner, SIGKILL);
      int status = 0;
      ::waitpid(runner, &status, 0);
    } else if (c.end == End::StopRequest) {
      std::stop_source source;
      std::thread stopper([&] {
        bothRunning();
        source.request_stop();
      });
      term::CaptureOptions options;
      options.stop = source.get_token();
      const auto r = term::runCaptured({"leaves"}, options);
      stopper.join();
      EXPECT_EQ(r.signal, SIGKILL) << c.name;
    } else {
      const auto r = term::runCaptured({"leaves", "end"}, {.timeout = 20s});
      EXPECT_EQ(r.outcome, Outcome::Exited) << c.name;
      EXPECT_EQ(r.output, "both\n") << c.name;
    }
    std::ifstream left(pids);
    int count = 0;
    for (pid_t pid; left >> pid; ++count)
      EXPECT_TRUE(gone(pid)) << c.name << ": " << pid << " is left";
    EXPECT_EQ(count, 2) << c.name;
  }
}

TEST_F(ProcessTest, WithoutTimeoutWaitsForTheEnd) {
  script("slow", "sleep 0.2; echo late");
  const auto r = term::runCaptured({"slow"}, {.mergeStderr = false, .timeout = std::nullopt});
  EXPECT_EQ(r.outcome, Outcome::Exited);
  EXPECT_EQ(r.output, "late\n");
}

TEST_F(ProcessTest, AttachedRunReadsTheGivenInputAndReportsHowItEnded) {
  script("recipe",
         "cat > \"$(dirname \"$0\")/got\"; echo \"$1\" >> \"$(dirname \"$0\")/got\"; exit 3");
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::write(input[1], "typed\n", 6), 6);
  ::close(input[1]);
  const auto r = term::runAttached({"recipe", "name with space"}, input[0]);
  ::close(input[0]);
  EXPECT_EQ(r.outcome, Outcome::Exited);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(read("got"), "typed\nname with space\n");

  write("nointerp", "#!/nonexistent/sh\n");
  EXPECT_EQ(term::runAttached({"nointerp"}).outcome, Outcome::StartFailed);
  write("noshebang", "exit \"$1\"\n");
  const auto bySh = term::runAttached({"noshebang", "5"});
  EXPECT_EQ(bySh.outcome, Outcome::Exited);
  EXPECT_EQ(bySh.exitCode, 5);
  write("noexec", "#!/bin/sh\n", 0644);
  const auto denied = term::runAttached({"noexec"});
  EXPECT_EQ(denied.outcome, Outcome::StartFailed);
  EXPECT_EQ(denied.startErrno, EACCES);
  EXPECT_EQ(term::runAttached({"not-there-at-all"}).outcome, Outcome::NotFound);
  EXPECT_EQ(term::runAttached({}).outcome, Outcome::NotFound);
}

TEST_F(ProcessTest, AttachedRunLeavesInterruptsToTheChild) {
  // This process ignores SIGINT and SIGQUIT while the child runs (else the
  // test would end here), the child gets them at their default, and this
  // process's own handling is back afterwards.
  script("selfint", "kill -INT $PPID; kill -QUIT $PPID; kill -INT $$; sleep 5");
  struct sigaction before {};
  ::sigaction(SIGINT, nullptr, &before);
  const auto r = term::runAttached({"selfint"});
  EXPECT_EQ(r.outcome, Outcome::Signaled);
  EXPECT_EQ(r.signal, SIGINT);
  struct sigaction after {};
  ::sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
