#include "term/sys/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>

#include "term/sys/owned_fd.hpp"

extern char** environ;

namespace term {
namespace {

using Clock = std::chrono::steady_clock;

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

pid_t waitChild(pid_t pid, int& status, int flags) {
  while (true) {
    const pid_t r = ::waitpid(pid, &status, flags);
    if (r >= 0 || errno != EINTR) return r;
  }
}

// A descriptor that becomes readable when the child ends, so that the wait
// for it can share the poll with the output pipe and its deadline. Returns -1
// where the kernel has no process descriptors.
int openPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = ::syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return static_cast<int>(fd);
  }
#endif
  (void)pid;
  return -1;
}

// Spawn attributes shared by both kinds of run: the child starts with no
// blocked signals and every signal at its default reaction, whatever this
// process ignores or blocks for its own loop.
class SpawnAttr {
 public:
  enum class Place {
    // This process's group and session: the terminal's Ctrl+C reaches it.
    Ours,
    // A session of its own, so also a process group of its own (which a kill
    // can end whole) and no controlling terminal.
    OwnSession,
  };
  explicit SpawnAttr(Place place) {
    ::posix_spawnattr_init(&attr_);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    ::posix_spawnattr_setsigmask(&attr_, &none);
    ::posix_spawnattr_setsigdefault(&attr_, &all);
    if (place == Place::OwnSession) flags |= POSIX_SPAWN_SETSID;
    ::posix_spawnattr_setflags(&attr_, flags);
  }
  ~SpawnAttr() { ::posix_spawnattr_destroy(&attr_); }
  SpawnAttr(const SpawnAttr&) = delete;
  SpawnAttr& operator=(const SpawnAttr&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

class FileActions {
 public:
  FileActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  void open(int fd, const char* path, int flags) {
    ::posix_spawn_file_actions_addopen(&actions_, fd, path, flags, 0);
  }
  void dup2(int from, int to) { ::posix_spawn_file_actions_adddup2(&actions_, from, to); }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

std::vector<char*> argvPointers(const std::vector<std::string>& argv) {
  std::vector<char*> ptrs;
  ptrs.reserve(argv.size() + 1);
  for (const std::string& a : argv) ptrs.push_back(const_cast<char*>(a.c_str()));
  ptrs.push_back(nullptr);
  return ptrs;
}

void recordExit(ProcessResult& result, int status) {
  if (WIFSIGNALED(status)) {
    result.outcome = ProcessResult::Outcome::Signaled;
    result.signal = WTERMSIG(status);
#ifdef WCOREDUMP
    result.coreDumped = WCOREDUMP(status);
#endif
  } else {
    result.outcome = ProcessResult::Outcome::Exited;
    result.exitCode = WEXITSTATUS(status);
  }
}

// A child that stops wakes nothing that can be polled for: it is looked for
// this often. A stop request is noticed at once (or, where no event
// descriptor can be made, this often too).
constexpr int kStopCheckMillis = 50;
// Without process descriptors the end of the child is looked for this often.
constexpr int kExitCheckMillis = 10;
// How long output may still be read once the child has ended: only what is
// already in the pipe is wanted, not what a background process it left keeps
// writing.
constexpr auto kDrainAfterExit = std::chrono::milliseconds(50);
// One read takes at most this much.
constexpr std::size_t kReadChunk = 64 * 1024;

int millisUntil(Clock::time_point deadline, Clock::time_point now) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
  if (left <= 0) return 0;
  // Round up so that a poll does not wake a hair before the deadline and spin.
  return left > 1000000 ? 1000000 : static_cast<int>(left) + 1;
}

enum class ChildState { Running, Ended, Stopped };

// Whether the child has ended or stopped. An ended child stays unreaped (a
// zombie) so that its process id, and with it the id of its process group,
// cannot be reused before the group has been killed. `stopSignal` is set for
// a stopped child.
ChildState childState(pid_t pid, int& stopSignal) {
  while (true) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WSTOPPED | WNOHANG | WNOWAIT) ==
        0) {
      if (info.si_pid != pid) return ChildState::Running;
      if (info.si_code == CLD_STOPPED || info.si_code == CLD_TRAPPED) {
        stopSignal = info.si_status;
        return ChildState::Stopped;
      }
      return ChildState::Ended;
    }
    // An error (the child was reaped elsewhere) must not keep the run going.
    if (errno != EINTR) return ChildState::Ended;
  }
}

// An event descriptor that becomes readable once stop is requested, so that
// the collector's poll wakes at once rather than at its next look.
class StopWake {
 public:
  explicit StopWake(const std::stop_token& stop) {
    if (!stop.stop_possible()) return;
    fd_.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (fd_.valid()) callback_.emplace(stop, Signal{fd_.get()});
  }
  ~StopWake() {
    callback_.reset();  // waits for a callback that is running, before fd_ closes
  }
  StopWake(const StopWake&) = delete;
  StopWake& operator=(const StopWake&) = delete;
  int fd() const { return fd_.get(); }

 private:
  struct Signal {
    int fd;
    void operator()() const noexcept {
      const std::uint64_t one = 1;
      (void)!::write(fd, &one, sizeof one);
    }
  };
  OwnedFd fd_;
  std::optional<std::stop_callback<Signal>> callback_;
};

enum class ReadStatus { Got, Empty, Closed, Overflow };

// One non-blocking read into `out`, which never grows beyond `limit` bytes.
// Overflow: the limit is reached and the child has more to say.
ReadStatus readSome(int fd, std::string& out, std::size_t limit) {
  const std::size_t room = limit > out.size() ? limit - out.size() : 0;
  if (room == 0) {
    char probe;
    const ssize_t got = ::read(fd, &probe, 1);
    if (got > 0) return ReadStatus::Overflow;
    if (got == 0) return ReadStatus::Closed;
    return (errno == EAGAIN || errno == EINTR) ? ReadStatus::Empty : ReadStatus::Closed;
  }
  const std::size_t want = std::min(room, kReadChunk);
  const std::size_t old = out.size();
  if (out.capacity() - old < want) {
    // Grow geometrically, but never past the limit.
    out.reserve(std::min(limit, std::max(old + want, 2 * out.capacity())));
  }
  out.resize(old + want);
  const ssize_t got = ::read(fd, out.data() + old, want);
  out.resize(old + (got > 0 ? static_cast<std::size_t>(got) : 0));
  if (got > 0) return ReadStatus::Got;
  if (got == 0) return ReadStatus::Closed;
  return (errno == EAGAIN || errno == EINTR) ? ReadStatus::Empty : ReadStatus::Closed;
}

// Reads a started child's output until it ends, the limit is reached, the
// deadline passes or a stop is requested, and records how the run ended.
class Collector {
 public:
  Collector(pid_t pid, OwnedFd readFd, const CaptureOptions& options, ProcessResult& result)
      : pid_(pid),
        readFd_(std::move(readFd)),
        options_(options),
        result_(result),
        limited_(options.timeout.has_value()),
        stoppable_(options.stop.stop_possible()),
        deadline_(limited_ ? options.now() + *options.timeout : Clock::time_point{}),
        pidFd_(openPidFd(pid)),
        stopWake_(options.stop) {}
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  void run() {
    while (true) {
      int stopSignal = 0;
      switch (childState(pid_, stopSignal)) {
        case ChildState::Running:
          break;
        case ChildState::Ended:
          return finishAfterExit();
        case ChildState::Stopped:
          // Nobody would continue it: waiting would only run into the deadline.
          killAndReap(/*timedOut=*/false);
          result_.outcome = ProcessResult::Outcome::Stopped;
          result_.signal = stopSignal;
          result_.coreDumped = false;
          return;
      }
      if ((limited_ && options_.now() >= deadline_) ||
          (stoppable_ && options_.stop.stop_requested())) {
        return killAndReap(/*timedOut=*/true);
      }
      if (!waitForActivity()) continue;
      if (!readFd_.valid()) continue;
      switch (readSome(readFd_.get(), result_.output, options_.maxOutputBytes)) {
        case ReadStatus::Got:
        case ReadStatus::Empty:
          break;
        case ReadStatus::Closed:
          readFd_.reset();
          break;
        case ReadStatus::Overflow:
          result_.truncated = true;
          return killAndReap(/*timedOut=*/false);
      }
    }
  }

 private:
  // Waits until the pipe has something, the child has ended or it is time to
  // look at the deadline or the stop request; false when nothing happened.
  bool waitForActivity() {
    int wait = limited_ ? millisUntil(deadline_, options_.now()) : -1;
    wait = wait < 0 ? kStopCheckMillis : std::min(wait, kStopCheckMillis);
    if (!pidFd_.valid()) wait = std::min(wait, kExitCheckMillis);
    pollfd fds[3];
    nfds_t n = 0;
    if (readFd_.valid()) fds[n++] = {readFd_.get(), POLLIN, 0};
    if (pidFd_.valid()) fds[n++] = {pidFd_.get(), POLLIN, 0};
    if (stopWake_.fd() >= 0) fds[n++] = {stopWake_.fd(), POLLIN, 0};
    if (n == 0) {
      const timespec pause{0, static_cast<long>(wait) * 1000 * 1000};
      ::nanosleep(&pause, nullptr);
      return false;
    }
    const int ready = ::poll(fds, n, wait);
    return ready > 0 && readFd_.valid() && fds[0].revents != 0;
  }

  // The child has ended. What it wrote is in the pipe already: read that, but
  // do not wait for a process it left behind that still holds the pipe; that
  // one goes with the rest of the group.
  void finishAfterExit() {
    const Clock::time_point stopReading = Clock::now() + kDrainAfterExit;
    while (readFd_.valid() && Clock::now() < stopReading) {
      const ReadStatus status = readSome(readFd_.get(), result_.output, options_.maxOutputBytes);
      if (status == ReadStatus::Got) continue;
      if (status == ReadStatus::Closed) readFd_.reset();
      if (status == ReadStatus::Overflow) result_.truncated = true;
      break;
    }
    if (readFd_.valid()) ::kill(-pid_, SIGKILL);
    int status = 0;
    waitChild(pid_, status, 0);
    recordExit(result_, status);
  }

  // The whole group goes, including anything the child left running with our
  // pipe open.
  void killAndReap(bool timedOut) {
    ::kill(-pid_, SIGKILL);
    int status = 0;
    waitChild(pid_, status, 0);
    if (timedOut) {
      result_.outcome = ProcessResult::Outcome::Signaled;
      result_.signal = SIGKILL;
    } else {
      recordExit(result_, status);
    }
  }

  pid_t pid_;
  OwnedFd readFd_;
  const CaptureOptions& options_;
  ProcessResult& result_;
  bool limited_;
  bool stoppable_;
  Clock::time_point deadline_;
  OwnedFd pidFd_;
  StopWake stopWake_;
};

}  // namespace

std::string lookPath(const std::string& name) {
  const char* env = std::getenv("PATH");
  if (env == nullptr) return name.find('/') != std::string::npos ? name : std::string();
  return lookPathIn(name, env);
}

std::string lookPathIn(const std::string& name, std::string_view path) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return name;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = path.find(':', start);
    const std::string_view dir =
        path.substr(start, colon == std::string_view::npos ? colon : colon - start);
    std::string candidate(dir.empty() ? std::string_view(".") : dir);
    candidate += '/';
    candidate += name;
    if (isExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    start = colon + 1;
  }
}

ProcessResult runCaptured(const std::vector<std::string>& argv, const CaptureOptions& options) {
  ProcessResult result;
  if (argv.empty()) return result;
  result.path = lookPath(argv[0]);
  if (result.path.empty()) return result;

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    result.outcome = ProcessResult::Outcome::StartFailed;
    result.startErrno = errno;
    return result;
  }
  OwnedFd readFd(fds[0]);
  OwnedFd writeFd(fds[1]);

  FileActions actions;
  actions.open(STDIN_FILENO, "/dev/null", O_RDONLY);
  actions.dup2(writeFd.get(), STDOUT_FILENO);
  if (options.mergeStderr) {
    actions.dup2(writeFd.get(), STDERR_FILENO);
  } else {
    // Not inherited: a stray message would land in the middle of the screen.
    actions.open(STDERR_FILENO, "/dev/null", O_WRONLY);
  }
  const SpawnAttr attr(SpawnAttr::Place::OwnSession);
  std::vector<char*> args = argvPointers(argv);

  pid_t pid = -1;
  const int err =
      ::posix_spawn(&pid, result.path.c_str(), actions.get(), attr.get(), args.data(), environ);
  writeFd.reset();
  if (err != 0) {
    result.outcome = ProcessResult::Outcome::StartFailed;
    result.startErrno = err;
    return result;
  }

  // Reads must never block: the deadline is looked at between them.
  ::fcntl(readFd.get(), F_SETFL, ::fcntl(readFd.get(), F_GETFL) | O_NONBLOCK);
  Collector(pid, std::move(readFd), options, result).run();
  return result;
}

// Waits for an attached child to end. A child that stops (a recipe that runs
// `kill -STOP $$`, or is stopped by the terminal) would otherwise be waited
// for forever: this process then stops the same way, so that the shell that
// started it sees the job stopped, and once continued it continues the child.
// `stopRequest` is what SIGTSTP did here before the child was started.
void waitFollowingStops(pid_t pid, int& status, const struct sigaction& stopRequest) {
  while (waitChild(pid, status, WUNTRACED) == pid && WIFSTOPPED(status)) {
    const int sig = WSTOPSIG(status);
    struct sigaction former {};
    ::sigaction(sig, nullptr, &former);
    // A stop request that was ignored here (no job control) is not followed:
    // nobody could continue us.
    const bool ignored = (sig == SIGTSTP ? stopRequest : former).sa_handler == SIG_IGN;
    if (sig == SIGSTOP || !ignored) {
      struct sigaction byDefault {};
      byDefault.sa_handler = SIG_DFL;
      sigemptyset(&byDefault.sa_mask);
      if (sig != SIGSTOP) ::sigaction(sig, &byDefault, nullptr);
      ::raise(sig);
      if (sig != SIGSTOP) ::sigaction(sig, &former, nullptr);
    }
    ::kill(pid, SIGCONT);
  }
}

ProcessResult runAttached(const std::vector<std::string>& argv, int stdinFd) {
  ProcessResult result;
  if (argv.empty()) return result;
  result.path = lookPath(argv[0]);
  if (result.path.empty()) return result;

  FileActions actions;
  if (stdinFd != STDIN_FILENO) actions.dup2(stdinFd, STDIN_FILENO);
  // Same process group as ours: Ctrl+C at the terminal reaches the child.
  const SpawnAttr attr(SpawnAttr::Place::Ours);
  std::vector<char*> args = argvPointers(argv);

  // Ctrl+C and Ctrl+\ are the child's to handle; this process waits for it to
  // end, whatever it makes of them. So is Ctrl+Z (or a recipe's stop sent to
  // the whole group): this process stops once the child has, as it follows
  // any stop of the child. Stopped by it directly as well, it would follow
  // the child's stop after the shell's continue and stop a second time.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction formerInt {
  }, formerQuit{}, formerTstp{};
  ::sigaction(SIGINT, &ignore, &formerInt);
  ::sigaction(SIGQUIT, &ignore, &formerQuit);
  ::sigaction(SIGTSTP, &ignore, &formerTstp);

  pid_t pid = -1;
  const int err =
      ::posix_spawn(&pid, result.path.c_str(), actions.get(), attr.get(), args.data(), environ);
  int status = 0;
  if (err == 0) waitFollowingStops(pid, status, formerTstp);
  ::sigaction(SIGINT, &formerInt, nullptr);
  ::sigaction(SIGQUIT, &formerQuit, nullptr);
  ::sigaction(SIGTSTP, &formerTstp, nullptr);
  if (err != 0) {
    result.outcome = ProcessResult::Outcome::StartFailed;
    result.startErrno = err;
    return result;
  }
  recordExit(result, status);
  return result;
}

}  // namespace term
