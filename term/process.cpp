#include "term/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string_view>

extern char** environ;

namespace term {
namespace {

using Clock = std::chrono::steady_clock;

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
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
  explicit SpawnAttr(bool ownGroup) {
    ::posix_spawnattr_init(&attr_);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    ::posix_spawnattr_setsigmask(&attr_, &none);
    ::posix_spawnattr_setsigdefault(&attr_, &all);
    if (ownGroup) {
      // Its own process group, so that a timeout can end everything it started.
      flags |= POSIX_SPAWN_SETPGROUP;
      ::posix_spawnattr_setpgroup(&attr_, 0);
    }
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

// A stoppable run looks at its stop request this often.
constexpr int kStopCheckMillis = 50;

int millisUntil(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return 0;
  // Round up so that a poll does not wake a hair before the deadline and spin.
  return left > 1000000 ? 1000000 : static_cast<int>(left) + 1;
}

}  // namespace

std::string lookPath(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return name;
  const char* env = std::getenv("PATH");
  if (env == nullptr) return {};
  const std::string_view path(env);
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
  int readFd = fds[0];
  int writeFd = fds[1];

  FileActions actions;
  actions.open(STDIN_FILENO, "/dev/null", O_RDONLY);
  actions.dup2(writeFd, STDOUT_FILENO);
  if (options.mergeStderr) {
    actions.dup2(writeFd, STDERR_FILENO);
  } else {
    // Not inherited: a stray message would land in the middle of the screen.
    actions.open(STDERR_FILENO, "/dev/null", O_WRONLY);
  }
  const SpawnAttr attr(/*ownGroup=*/true);
  std::vector<char*> args = argvPointers(argv);

  pid_t pid = -1;
  const int err =
      ::posix_spawn(&pid, result.path.c_str(), actions.get(), attr.get(), args.data(), environ);
  closeFd(writeFd);
  if (err != 0) {
    closeFd(readFd);
    result.outcome = ProcessResult::Outcome::StartFailed;
    result.startErrno = err;
    return result;
  }

  const bool limited = options.timeout.has_value();
  const bool stoppable = options.stop.stop_possible();
  const Clock::time_point deadline =
      limited ? Clock::now() + *options.timeout : Clock::time_point{};
  // How long one wait may block: up to the deadline, and in short slices when
  // a stop request has to be noticed.
  const auto waitMillis = [&] {
    const int untilDeadline = limited ? millisUntil(deadline) : -1;
    if (!stoppable) return untilDeadline;
    return untilDeadline < 0 ? kStopCheckMillis : std::min(untilDeadline, kStopCheckMillis);
  };
  int pidFd = -1;
  bool exited = false;
  int status = 0;
  char buf[16384];

  while (readFd >= 0 || !exited) {
    if ((limited && Clock::now() >= deadline) || (stoppable && options.stop.stop_requested())) {
      // The whole group goes, including anything the child left running with
      // our pipe open.
      ::kill(-pid, SIGKILL);
      if (!exited) waitChild(pid, status, 0);
      closeFd(readFd);
      closeFd(pidFd);
      result.outcome = ProcessResult::Outcome::Signaled;
      result.signal = SIGKILL;
      result.timedOut = true;
      return result;
    }
    if (readFd >= 0) {
      pollfd pfd{readFd, POLLIN, 0};
      const int ready = ::poll(&pfd, 1, waitMillis());
      if (ready < 0 && errno != EINTR) break;
      if (ready <= 0) continue;
      const ssize_t got = ::read(readFd, buf, sizeof buf);
      if (got > 0) {
        result.output.append(buf, static_cast<std::size_t>(got));
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        closeFd(readFd);
      }
      continue;
    }
    // All output is in; now the end of the child, within the same deadline.
    const bool blocking = !limited && !stoppable;
    if (blocking || waitChild(pid, status, WNOHANG) != 0) {
      if (blocking) waitChild(pid, status, 0);
      // An error here (the child was reaped elsewhere) must not loop forever.
      exited = true;
      continue;
    }
    if (pidFd < 0) pidFd = openPidFd(pid);
    if (pidFd >= 0) {
      pollfd pfd{pidFd, POLLIN, 0};
      ::poll(&pfd, 1, waitMillis());
    } else {
      // No process descriptors on this kernel: look again shortly.
      const timespec pause{0, 2 * 1000 * 1000};
      ::nanosleep(&pause, nullptr);
    }
  }
  closeFd(readFd);
  closeFd(pidFd);
  if (!exited) waitChild(pid, status, 0);
  recordExit(result, status);
  return result;
}

bool runAttached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  const std::string path = lookPath(argv[0]);
  if (path.empty()) return false;

  FileActions actions;
  actions.open(STDIN_FILENO, "/dev/null", O_RDONLY);
  // Same process group as ours: Ctrl+C at the terminal reaches the recipe.
  const SpawnAttr attr(/*ownGroup=*/false);
  std::vector<char*> args = argvPointers(argv);

  pid_t pid = -1;
  if (::posix_spawn(&pid, path.c_str(), actions.get(), attr.get(), args.data(), environ) != 0) {
    return false;
  }
  int status = 0;
  waitChild(pid, status, 0);
  return true;
}

}  // namespace term
