#include "term/runtime/fatal_signals.hpp"

#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace term {
namespace {

constexpr std::size_t kMaxBytes = 1024;
constexpr std::size_t kFatalCount = std::size(kFatalSignals);
constexpr std::size_t kSignalCount = kFatalCount + std::size(kInterruptSignals);

// The fatal signals, then the interrupts; a guard that leaves the interrupts
// to the loop handles only the first kFatalCount.
constexpr auto kHandled = [] {
  std::array<int, kSignalCount> all{};
  std::size_t i = 0;
  for (int sig : kFatalSignals) all[i++] = sig;
  for (int sig : kInterruptSignals) all[i++] = sig;
  return all;
}();

// What the handler restores, written before `armed` is set and only read
// after it was seen set.
int modeFd = -1;
int outFd = -1;
termios settings{};
char bytes[kMaxBytes];
std::size_t byteCount = 0;
char askAgain[kMaxBytes];
std::size_t askAgainCount = 0;
std::atomic<bool> armed{false};

struct sigaction formerActions[kSignalCount];
struct sigaction formerStop {};
bool stopHandled = false;
std::terminate_handler formerTerminate = nullptr;

// A stack for the handler of its own: a segmentation fault from a stack that
// ran out could not run it otherwise.
alignas(16) char handlerStack[64 * 1024];
stack_t formerStack{};

void writeOut(const char* data, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(outFd, data + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

void restoreTerminal() {
  // Whoever comes first restores; a second fatal signal (the abort after
  // std::terminate) finds nothing left to do.
  if (!armed.exchange(false)) return;
  const int savedErrno = errno;
  ::tcsetattr(modeFd, TCSANOW, &settings);
  writeOut(bytes, byteCount);
  errno = savedErrno;
}

// The guarded signals are blocked while this runs (see arm()): one that
// comes meanwhile finds the guard armed again once this returns.
void onStopRequest(int) {
  const int savedErrno = errno;
  const bool wasArmed = armed.exchange(false);
  termios inForce{};
  bool known = false;
  if (wasArmed) {
    known = ::tcgetattr(modeFd, &inForce) == 0;
    ::tcsetattr(modeFd, TCSANOW, &settings);
    // Read by nobody else, an answer or keys typed for this program would
    // reach the shell as its own input.
    ::tcflush(modeFd, TCIFLUSH);
    writeOut(bytes, byteCount);
  }
  stopAsByDefault();
  if (wasArmed) {
    if (known) ::tcsetattr(modeFd, TCSANOW, &inForce);
    writeOut(askAgain, askAgainCount);
    armed.store(true);
  }
  errno = savedErrno;
}

void onFatalSignal(int sig) {
  restoreTerminal();
  // The default action, with the signal itself: it is delivered once this
  // handler returns (a fault raises it again by running the faulting
  // instruction again), and the exit status names it.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(sig, &byDefault, nullptr);
  ::raise(sig);
}

void onTerminate() {
  restoreTerminal();
  if (formerTerminate) formerTerminate();
  std::abort();
}

}  // namespace

void stopAsByDefault() {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  struct sigaction former {};
  ::sigaction(SIGTSTP, &byDefault, &former);
  sigset_t tstp, mask;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::pthread_sigmask(SIG_UNBLOCK, &tstp, &mask);
  ::raise(SIGTSTP);
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  ::sigaction(SIGTSTP, &former, nullptr);
}

void FatalSignalGuard::arm(int mode, const termios& modes, int out, std::string_view text,
                           std::string_view question) {
  armed.store(false);
  modeFd = mode;
  outFd = out;
  settings = modes;
  byteCount = std::min(text.size(), kMaxBytes);
  std::copy_n(text.data(), byteCount, bytes);  // no memcpy: an empty view may have no data
  askAgainCount = std::min(question.size(), kMaxBytes);
  std::copy_n(question.data(), askAgainCount, askAgain);
  armed.store(true);
  if (installed_) return;

  stack_t stack{};
  stack.ss_sp = handlerStack;
  stack.ss_size = sizeof handlerStack;
  ::sigaltstack(&stack, &formerStack);
  for (std::size_t i = 0; i < handledCount(); ++i) {
    const int sig = kHandled[i];
    ::sigaction(sig, nullptr, &formerActions[i]);
    // Ignored on purpose by whoever started us (nohup, a pipeline): stays so.
    if (formerActions[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    ::sigaction(sig, &action, nullptr);
  }
  if (interrupts_ == Interrupts::Handled) {
    ::sigaction(SIGTSTP, nullptr, &formerStop);
    // Ignored (a shell without job control): nobody could continue us.
    stopHandled = formerStop.sa_handler != SIG_IGN;
    if (stopHandled) {
      struct sigaction action {};
      action.sa_handler = onStopRequest;
      sigemptyset(&action.sa_mask);
      for (int sig : kHandled) sigaddset(&action.sa_mask, sig);
      // The files being read meanwhile are read on as if nothing happened.
      action.sa_flags = SA_ONSTACK | SA_RESTART;
      ::sigaction(SIGTSTP, &action, nullptr);
    }
  }
  formerTerminate = std::set_terminate(onTerminate);
  installed_ = true;
}

std::size_t FatalSignalGuard::handledCount() const {
  return interrupts_ == Interrupts::Handled ? kSignalCount : kFatalCount;
}

void FatalSignalGuard::disarm() {
  armed.store(false);
  if (!installed_) return;
  for (std::size_t i = 0; i < handledCount(); ++i)
    ::sigaction(kHandled[i], &formerActions[i], nullptr);
  if (stopHandled) ::sigaction(SIGTSTP, &formerStop, nullptr);
  stopHandled = false;
  std::set_terminate(formerTerminate);
  if (formerStack.ss_flags & SS_DISABLE) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
  } else {
    ::sigaltstack(&formerStack, nullptr);
  }
  installed_ = false;
}

void FatalSignalGuard::pause() {
  armed.store(false);
}

void FatalSignalGuard::resume() {
  if (installed_) armed.store(true);
}

}  // namespace term
