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

#include "term/sys/exec_plan.hpp"
#include "term/sys/owned_fd.hpp"
#include "term/sys/run_keeper.hpp"

extern char** environ;

namespace term {
namespace {

using Clock = std::chrono::steady_clock;

enum class Found { No, NotExecutable, Executable };

Found lookAt(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Found::No;
  return (st.st_mode & 0111) != 0 ? Found::Executable : Found::NotExecutable;
}

pid_t waitChild(pid_t pid, int& status, int flags) {
  while (true) {
    const pid_t r = ::waitpid(pid, &status, flags);
    if (r >= 0 || errno != EINTR) return r;
  }
}

// Spawn attributes of an attached run: the child starts with no blocked
// signals and every signal at its default reaction, whatever this process
// ignores or blocks for its own loop.
class SpawnAttr {
 public:
  SpawnAttr() {
    ::posix_spawnattr_init(&attr_);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    ::posix_spawnattr_setsigmask(&attr_, &none);
    ::posix_spawnattr_setsigdefault(&attr_, &all);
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

// Where no event descriptor can be made, a stop request is looked for this
// often; so is the clock of a run with a timeout.
constexpr int kStopCheckMillis = 50;
// One read takes at most this much.
constexpr std::size_t kReadChunk = 64 * 1024;

int millisUntil(Clock::time_point deadline, Clock::time_point now) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
  if (left <= 0) return 0;
  // Round up so that a poll does not wake a hair before the deadline and spin.
  return left > 1000000 ? 1000000 : static_cast<int>(left) + 1;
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

// The program's end as the keeper told it.
void recordReport(ProcessResult& result, const KeeperReport& report) {
  switch (report.kind) {
    case KeeperReport::Kind::StartFailed:
      result.outcome = ProcessResult::Outcome::StartFailed;
      result.startErrno = report.startErrno;
      return;
    case KeeperReport::Kind::None:
      // The keeper itself was killed before it could tell.
      recordExit(result, report.keeperStatus);
      return;
    case KeeperReport::Kind::Ended:
      break;
  }
  switch (report.code) {
    case CLD_EXITED:
      result.outcome = ProcessResult::Outcome::Exited;
      result.exitCode = report.status;
      return;
    case CLD_STOPPED:
    case CLD_TRAPPED:
      result.outcome = ProcessResult::Outcome::Stopped;
      result.signal = report.status;
      return;
    default:
      result.outcome = ProcessResult::Outcome::Signaled;
      result.signal = report.status;
      result.coreDumped = report.code == CLD_DUMPED;
  }
}

// Reads a started run's output until its keeper reports the end, the limit
// is reached, the deadline passes or a stop is requested, and records how
// the run ended. Whichever comes first, the keeper has ended the run, and
// everything the program started, before this returns.
class Collector {
 public:
  Collector(RunKeeper keeper, OwnedFd readFd, const CaptureOptions& options, ProcessResult& result)
      : keeper_(std::move(keeper)),
        readFd_(std::move(readFd)),
        options_(options),
        result_(result),
        limited_(options.timeout.has_value()),
        stoppable_(options.stop.stop_possible()),
        deadline_(limited_ ? options.now() + *options.timeout : Clock::time_point{}),
        stopWake_(options.stop) {}
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  void run() {
    while (true) {
      if ((limited_ && options_.now() >= deadline_) ||
          (stoppable_ && options_.stop.stop_requested())) {
        end();
        result_.outcome = ProcessResult::Outcome::Signaled;
        result_.signal = SIGKILL;
        result_.coreDumped = false;
        return;
      }
      const Activity activity = waitForActivity();
      if (activity.reported) {
        // Everything is gone: what is in the pipe is all there is.
        drain();
        return recordReport(result_, finishRunKeeper(keeper_));
      }
      if (!activity.output) continue;
      switch (readSome(readFd_.get(), result_.output, options_.maxOutputBytes)) {
        case ReadStatus::Got:
        case ReadStatus::Empty:
          break;
        case ReadStatus::Closed:
          readFd_.reset();
          break;
        case ReadStatus::Overflow:
          result_.truncated = true;
          return recordReport(result_, end());
      }
    }
  }

 private:
  struct Activity {
    bool output = false;    // the pipe has something
    bool reported = false;  // the keeper has told how the program ended
  };

  Activity waitForActivity() {
    int wait = -1;
    // The clock may be one a test moves, not the poll's: it is looked at again
    // at the next check rather than trusted to tell how long to sleep.
    if (limited_) wait = std::min(millisUntil(deadline_, options_.now()), kStopCheckMillis);
    if (stoppable_ && stopWake_.fd() < 0)
      wait = wait < 0 ? kStopCheckMillis : std::min(wait, kStopCheckMillis);
    pollfd fds[3];
    nfds_t n = 0;
    fds[n++] = {keeper_.report.get(), POLLIN, 0};
    if (stopWake_.fd() >= 0) fds[n++] = {stopWake_.fd(), POLLIN, 0};
    const nfds_t outAt = n;
    if (readFd_.valid()) fds[n++] = {readFd_.get(), POLLIN, 0};
    if (::poll(fds, n, wait) <= 0) return {};
    return {readFd_.valid() && fds[outAt].revents != 0, fds[0].revents != 0};
  }

  // Reads what the pipe still holds, up to the limit.
  void drain() {
    while (readFd_.valid()) {
      const ReadStatus status = readSome(readFd_.get(), result_.output, options_.maxOutputBytes);
      if (status == ReadStatus::Got) continue;
      if (status == ReadStatus::Overflow) result_.truncated = true;
      break;
    }
  }

  // Lets go of the lifeline: the keeper ends the run.
  KeeperReport end() {
    // The pipe stays open until then: a writer ends by the keeper's kill, not
    // by a broken pipe, so that its end tells which of the two ended it.
    keeper_.lifeline.reset();
    KeeperReport report = finishRunKeeper(keeper_);
    readFd_.reset();
    return report;
  }

  RunKeeper keeper_;
  OwnedFd readFd_;
  const CaptureOptions& options_;
  ProcessResult& result_;
  bool limited_;
  bool stoppable_;
  Clock::time_point deadline_;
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
  std::string notExecutable;
  while (true) {
    const std::size_t colon = path.find(':', start);
    const std::string_view dir =
        path.substr(start, colon == std::string_view::npos ? colon : colon - start);
    std::string candidate(dir.empty() ? std::string_view(".") : dir);
    candidate += '/';
    candidate += name;
    const Found found = lookAt(candidate);
    if (found == Found::Executable) return candidate;
    if (found == Found::NotExecutable && notExecutable.empty()) notExecutable = candidate;
    if (colon == std::string_view::npos) return notExecutable;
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

  const ExecPlan plan(result.path, argv);
  RunKeeper keeper;
  if (const int err = startRunKeeper(plan, writeFd.get(), options.mergeStderr, keeper); err != 0) {
    result.outcome = ProcessResult::Outcome::StartFailed;
    result.startErrno = err;
    return result;
  }
  writeFd.reset();

  // Reads must never block: the deadline is looked at between them.
  ::fcntl(readFd.get(), F_SETFL, ::fcntl(readFd.get(), F_GETFL) | O_NONBLOCK);
  Collector(std::move(keeper), std::move(readFd), options, result).run();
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
  const SpawnAttr attr;
  const ExecPlan plan(result.path, argv);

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
  int err = ::posix_spawn(&pid, plan.path(), actions.get(), attr.get(), plan.argv(), environ);
  // A script without a "#!" line runs through the shell, as execvp runs it.
  if (err == ENOEXEC) {
    err = ::posix_spawn(&pid, kShellPath, actions.get(), attr.get(), plan.shellArgv(), environ);
    if (err != 0) err = ENOEXEC;
  }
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
