#include "term/sys/run_keeper.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

extern char** environ;

namespace term {
namespace {

// Everything from here to the end of the namespace runs in the keeper, a
// fork of a process with threads: system calls only, no allocation, no lock.

// One record on the report pipe; a pipe writes it whole.
struct Record {
  std::int32_t kind;   // KeeperReport::Kind
  std::int32_t value;  // errno, or si_code
  std::int32_t status;
};

void send(int fd, KeeperReport::Kind kind, int value, int status = 0) {
  const Record r{static_cast<std::int32_t>(kind), value, status};
  while (::write(fd, &r, sizeof r) < 0 && errno == EINTR) {
  }
}

// Calls `each` with every entry of directory `path` whose name is a number
// (a descriptor in /proc/self/fd, a process in /proc), its value, and the
// descriptor the directory is read through.
template <class Each>
void forEachNumbered(const char* path, Each each) {
  const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  alignas(8) char buffer[8192];
  while (true) {
    const long n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const char* name = entry->d_name;
      if (*name < '0' || *name > '9') continue;
      long number = 0;
      for (const char* c = name; *c >= '0' && *c <= '9'; ++c) number = number * 10 + (*c - '0');
      each(name, number, dir);
    }
  }
  ::close(dir);
}

// Closes every descriptor from 3 on except the `keep` ones (ascending).
void closeAllBut(const int (&keep)[3]) {
  int from = 3;
  bool ranged = true;
#ifdef SYS_close_range
  for (int fd : keep) {
    if (fd > from && ::syscall(SYS_close_range, from, fd - 1, 0) != 0) ranged = false;
    from = fd + 1;
  }
  if (::syscall(SYS_close_range, from, ~0U, 0) != 0) ranged = false;
#else
  ranged = false;
#endif
  if (ranged) return;
  // An older kernel: the open ones are listed in /proc/self/fd.
  forEachNumbered("/proc/self/fd", [&](const char*, long fd, int listing) {
    if (fd >= 3 && fd != listing &&
        std::find(std::begin(keep), std::end(keep), fd) == std::end(keep))
      ::close(static_cast<int>(fd));
  });
}

// The parent process id in /proc/PID/stat, -1 when it cannot be read. The
// name in parentheses may hold anything, so the fields after it are found
// from its last ')'.
pid_t parentOf(const char* pidText) {
  char path[64] = "/proc/";
  std::size_t len = 6;
  for (const char* c = pidText; *c && len + 6 < sizeof path; ++c) path[len++] = *c;
  for (const char* c = "/stat"; *c; ++c) path[len++] = *c;
  path[len] = '\0';
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char stat[512];
  const ssize_t n = ::read(fd, stat, sizeof stat - 1);
  ::close(fd);
  if (n <= 0) return -1;
  const char* close = nullptr;
  for (ssize_t i = 0; i < n; ++i)
    if (stat[i] == ')') close = stat + i;
  if (close == nullptr) return -1;
  // ") S PPID "
  const char* c = close + 1;
  const char* end = stat + n;
  int spaces = 0;
  while (c < end && spaces < 2) spaces += *c++ == ' ';
  pid_t parent = 0;
  bool any = false;
  for (; c < end && *c >= '0' && *c <= '9'; ++c, any = true) parent = parent * 10 + (*c - '0');
  return any ? parent : -1;
}

// Sends SIGKILL to every child of this process that is listed in /proc.
void killChildren(pid_t self) {
  forEachNumbered("/proc", [&](const char* name, long pid, int) {
    if (pid > 0 && parentOf(name) == self) ::kill(static_cast<pid_t>(pid), SIGKILL);
  });
}

// Waits up to `millis` for a child to change state; without a signal
// descriptor it simply sleeps.
void awaitChild(int childEvents, int millis) {
  if (childEvents < 0) {
    const timespec pause{0, static_cast<long>(millis) * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
    return;
  }
  pollfd p{childEvents, POLLIN, 0};
  ::poll(&p, 1, millis);
  signalfd_siginfo info[8];
  while (::read(childEvents, info, sizeof info) > 0) {
  }
}

// Kills the program's group and every process left below the keeper, and
// reaps them all. Returns the program's wait status when it is reaped here.
void killEverything(pid_t program, int childEvents, bool& programReaped, int& programStatus) {
  const pid_t self = ::getpid();
  ::kill(-program, SIGKILL);
  ::kill(program, SIGKILL);
  while (true) {
    killChildren(self);
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(-1, &status, WNOHANG)) > 0) {
      if (reaped == program) {
        programReaped = true;
        programStatus = status;
      }
    }
    if (reaped < 0 && errno == ECHILD) return;
    // Those killed take a moment to go; those they leave come to the keeper.
    awaitChild(childEvents, 5);
  }
}

[[noreturn]] void runProgram(const ExecPlan& plan, int outWrite, bool mergeStderr, int report) {
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::setsid();
  ::dup2(outWrite, STDOUT_FILENO);
  if (mergeStderr) ::dup2(outWrite, STDERR_FILENO);
  plan.exec(environ);
  send(report, KeeperReport::Kind::StartFailed, errno);
  ::_exit(127);
}

[[noreturn]] void keep(const ExecPlan& plan, int outWrite, bool mergeStderr, int lifeline,
                       int report) {
  // Whatever this process had installed would run here otherwise (and write
  // into its pipes); every signal but SIGKILL stays blocked from the fork on.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig)
    if (sig != SIGKILL && sig != SIGSTOP) ::sigaction(sig, &byDefault, nullptr);
  ::setsid();
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);

  const int devNull = ::open("/dev/null", O_RDWR);
  if (devNull >= 0) {
    for (int fd = 0; fd < 3; ++fd) ::dup2(devNull, fd);
  }
  int keepFds[3] = {outWrite, lifeline, report};
  std::sort(std::begin(keepFds), std::end(keepFds));
  closeAllBut(keepFds);

  sigset_t child;
  sigemptyset(&child);
  sigaddset(&child, SIGCHLD);
  const int childEvents = ::signalfd(-1, &child, SFD_CLOEXEC | SFD_NONBLOCK);

  const pid_t program = ::fork();
  if (program < 0) {
    send(report, KeeperReport::Kind::StartFailed, errno);
    ::_exit(0);
  }
  if (program == 0) runProgram(plan, outWrite, mergeStderr, report);
  ::close(outWrite);

  bool reaped = false;
  int status = 0;
  siginfo_t ended{};
  bool endSeen = false;
  while (true) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(program), &info,
                 WEXITED | WSTOPPED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == program) {
      ended = info;
      endSeen = true;
      break;
    }
    pollfd fds[2] = {{lifeline, POLLIN, 0}, {childEvents, POLLIN, 0}};
    // Without a signal descriptor a stop or an end is looked for this often.
    const int n = ::poll(fds, childEvents >= 0 ? 2 : 1, childEvents >= 0 ? -1 : 20);
    if (n > 0 && fds[0].revents != 0) break;  // let go of, or gone
    if (n > 0 && fds[1].revents != 0) awaitChild(childEvents, 0);
  }
  killEverything(program, childEvents, reaped, status);
  if (endSeen) {
    send(report, KeeperReport::Kind::Ended, ended.si_code, ended.si_status);
  } else if (reaped) {
    if (WIFSIGNALED(status)) {
      send(report, KeeperReport::Kind::Ended, WCOREDUMP(status) ? CLD_DUMPED : CLD_KILLED,
           WTERMSIG(status));
    } else {
      send(report, KeeperReport::Kind::Ended, CLD_EXITED, WEXITSTATUS(status));
    }
  }
  ::_exit(0);
}

}  // namespace

int startRunKeeper(const ExecPlan& plan, int outWrite, bool mergeStderr, RunKeeper& keeper) {
  int life[2], report[2];
  if (::pipe2(life, O_CLOEXEC) != 0) return errno;
  OwnedFd lifeRead(life[0]), lifeWrite(life[1]);
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  OwnedFd reportRead(report[0]), reportWrite(report[1]);

  // No handler of this process may run in the keeper before it has put them
  // all back to their defaults.
  sigset_t all, former;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &former);
  const pid_t pid = ::fork();
  if (pid == 0) keep(plan, outWrite, mergeStderr, lifeRead.get(), reportWrite.get());
  const int forkErrno = errno;
  ::pthread_sigmask(SIG_SETMASK, &former, nullptr);
  if (pid < 0) return forkErrno;
  keeper.pid = pid;
  keeper.lifeline = std::move(lifeWrite);
  keeper.report = std::move(reportRead);
  return 0;
}

KeeperReport finishRunKeeper(RunKeeper& keeper) {
  KeeperReport result;
  // The keeper writes its report once everything is gone, then exits: the
  // end of the pipe comes with its end.
  Record r{};
  std::size_t got = 0;
  while (keeper.report.valid()) {
    const ssize_t n =
        ::read(keeper.report.get(), reinterpret_cast<char*>(&r) + got, sizeof r - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    if (got < sizeof r) continue;
    got = 0;
    const auto kind = static_cast<KeeperReport::Kind>(r.kind);
    // A failed start is told first and stays what counts.
    if (result.kind == KeeperReport::Kind::StartFailed) continue;
    result.kind = kind;
    if (kind == KeeperReport::Kind::StartFailed) {
      result.startErrno = r.value;
    } else {
      result.code = r.value;
      result.status = r.status;
    }
  }
  keeper.report.reset();
  keeper.lifeline.reset();
  if (keeper.pid > 0) {
    while (::waitpid(keeper.pid, &result.keeperStatus, 0) < 0 && errno == EINTR) {
    }
    keeper.pid = -1;
  }
  return result;
}

}  // namespace term
