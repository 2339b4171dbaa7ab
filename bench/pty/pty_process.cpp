/*
 * Runs a program in a pseudo-terminal and times its output. The constructor forks and execs it,
 * and from then on readUntil is the one place that takes output off the master: it stamps, counts
 * and captures each chunk, then feeds it to the screen. settle, write and the destructor all wait
 * through readUntil, and the screen's replies go back through write, so feeding the screen can
 * re-enter both. A stop request surfaces as an exception from readUntil, except once the
 * destructor has begun.
 */
#include "bench/pty/pty_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace ptybench {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A passed deadline becomes a zero timeout, because ppoll rejects a negative one; 1500 ms left
// becomes 1 s and 500'000'000 ns.
timespec until(Clock::time_point deadline) {
  const auto left = std::max(deadline - Clock::now(), Clock::duration::zero());
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// A pipe whose buffer holds all of `bytes`, written and closed for writing, so
// that the program finds its whole input waiting and its end behind it.
int filledPipe(const std::string& bytes) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) fail("pipe");
  // Nothing reads the pipe yet, so a write beyond its capacity would block here for good. Linux
  // pipes hold 65536 bytes by default; larger input needs the buffer grown first.
  if (bytes.size() > 65536 && ::fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(bytes.size())) <
                                  static_cast<int>(bytes.size())) {
    fail("pipe buffer for the input");
  }
  std::string_view left = bytes;
  while (!left.empty()) {
    const ssize_t n = ::write(fds[1], left.data(), left.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("filling the input pipe");
    left.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fds[1]);
  // The caller owns the read end and must close it.
  return fds[0];
}

}  // namespace

void requestStop() {
  stopRequested = 1;
}

PtyProcess::PtyProcess(const Launch& launch, int cols, int rows)
    : screen_(cols, rows, [this](std::string_view reply) { write(reply); }) {
  // Everything the child needs is made before the fork: between fork and exec
  // only async-signal-safe calls are made.
  std::vector<std::string> argvStore{launch.path};
  argvStore.insert(argvStore.end(), launch.args.begin(), launch.args.end());
  std::vector<std::string> envStore = launch.env;
  std::vector<char*> argv, envp;
  // Pointers are taken only now that both stores are complete: growing a store would move its
  // strings.
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  const int input = launch.stdinBytes ? filledPipe(*launch.stdinBytes) : -1;

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  int slave = -1;
  if (::openpty(&master_, &slave, nullptr, nullptr, &size) != 0) fail("openpty");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);

  // Taken before the fork, so start-up times include fork and exec.
  startedAt_ = Clock::now();
  pid_ = ::fork();
  if (pid_ < 0) fail("fork");
  if (pid_ == 0) {
    // TIOCSCTTY needs a session leader without a controlling terminal, which setsid provides.
    if (::setsid() < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0) ::_exit(126);
    if (::dup2(input >= 0 ? input : slave, 0) < 0 || ::dup2(slave, 1) < 0 || ::dup2(slave, 2) < 0) {
      ::_exit(126);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(slave);
  if (input >= 0) ::close(input);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProcess::~PtyProcess() {
  // Set before any readUntil below: an Interrupted leaving a destructor would end the whole
  // benchmark.
  ending_ = true;
  if (!exited()) {
    ::kill(pid_, SIGTERM);
    const auto end = Clock::now() + std::chrono::milliseconds(500);
    // Output is still drained, since a program blocked on a full pty might never get to exit.
    while (!exited() && Clock::now() < end) {
      readUntil(Clock::now() + std::chrono::milliseconds(10));
    }
    if (!exited()) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      reaped_ = true;
    }
  }
  ::close(master_);
}

bool PtyProcess::exited() {
  // Once reaped, the pid may belong to another process, so it is not waited for again.
  if (reaped_) return true;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
  return reaped_;
}

void PtyProcess::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      // The program is not reading: keep taking its output so it can go on.
      readUntil(Clock::now() + std::chrono::milliseconds(1));
      continue;
    }
    if (n <= 0) return;  // the program has gone
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

Clock::time_point PtyProcess::pressDown() {
  // Stamped before sending, so the time the write takes counts towards the key's latency.
  const auto at = Clock::now();
  screen_.pressDown();
  return at;
}

// done is tested only after a read, so a condition that already holds goes unnoticed until more
// output comes.
std::optional<Clock::time_point> PtyProcess::readUntil(Clock::time_point deadline,
                                                       const std::function<bool()>& done) {
  char buffer[16384];
  while (true) {
    pollfd fd{master_, POLLIN, 0};
    const timespec timeout = until(deadline);
    const int ready = ::ppoll(&fd, 1, &timeout, nullptr);
    // Checked before the EINTR retry, as the signal that sets the flag may be what interrupted
    // ppoll.
    if (stopRequested != 0 && !ending_) throw Interrupted();
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    // Taken before the read and the drawing, so the emulator's own work is not charged to the
    // program.
    const auto arrived = Clock::now();
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // A hung-up pty makes ppoll return at once; the pause avoids spinning, and the wait still
    // lasts until the deadline.
    if (n <= 0) {
      // EIO: every holder of the pty's other side has gone.
      std::this_thread::sleep_until(
          std::min(deadline, Clock::now() + std::chrono::milliseconds(5)));
      if (Clock::now() >= deadline) return std::nullopt;
      continue;
    }
    lastArrival_ = arrived;
    bytesRead_ += static_cast<std::uint64_t>(n);
    // With a limit of 65536 and 60000 bytes held, room is 5536 and the rest of the chunk is
    // dropped; a limit of 0 keeps nothing.
    const std::size_t room = captureLimit_ - std::min(captureLimit_, capture_.size());
    capture_.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    if (done && done()) return arrived;
  }
}

void PtyProcess::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    const auto before = bytesRead_;
    // Without done this lasts the whole window, so one byte 10 ms into a 150 ms window costs
    // another full, silent window.
    readUntil(std::min(end, Clock::now() + quiet));
    if (bytesRead_ == before) return;
  }
}

}  // namespace ptybench
