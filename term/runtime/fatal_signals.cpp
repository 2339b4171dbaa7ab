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

// Signal numbers stay below this on Linux (64 is the last real-time one).
constexpr std::size_t kSignalLimit = 65;

// Those whose default action ends the process, without INT and TERM and
// without the real-time ones.
constexpr int kFixedFatal[] = {
    SIGHUP,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

struct SignalList {
  std::array<int, kSignalLimit> numbers{};
  std::size_t count = 0;
  void add(int sig) {
    if (sig > 0 && static_cast<std::size_t>(sig) < kSignalLimit && count < numbers.size())
      numbers[count++] = sig;
  }
  std::span<const int> span() const { return {numbers.data(), count}; }
};

// The fatal signals, then the interrupts; a guard that leaves the interrupts
// to the loop handles only the first fatalSignals().size(). The real-time
// range starts after the few the C library keeps for its threads.
const SignalList& handledSignals() {
  static const SignalList list = [] {
    SignalList l;
    for (int sig : kFixedFatal) l.add(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) l.add(sig);
    return l;
  }();
  return list;
}

const SignalList& handledWithInterrupts() {
  static const SignalList list = [] {
    SignalList l = handledSignals();
    for (int sig : kInterruptSignals) l.add(sig);
    return l;
  }();
  return list;
}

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

struct sigaction formerActions[kSignalLimit];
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

std::span<const int> fatalSignals() {
  return handledSignals().span();
}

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
  const std::span<const int> signals = handled();
  // One call per signal puts the handler in and tells what it replaced: the
  // start-up arms a guard twice, over fifty signals each time. The signals
  // are blocked meanwhile, and the guard is armed before the loop starts any
  // thread, so none reaches the handler before an ignored one is ignored
  // again; setting SIG_IGN discards one that came.
  sigset_t guarded, formerMask;
  sigemptyset(&guarded);
  for (int sig : signals) sigaddset(&guarded, sig);
  ::pthread_sigmask(SIG_BLOCK, &guarded, &formerMask);
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK;
  for (std::size_t i = 0; i < signals.size(); ++i) {
    ::sigaction(signals[i], &action, &formerActions[i]);
    // Ignored on purpose by whoever started us (nohup, a pipeline): stays so.
    if (formerActions[i].sa_handler == SIG_IGN) ::sigaction(signals[i], &formerActions[i], nullptr);
  }
  ::pthread_sigmask(SIG_SETMASK, &formerMask, nullptr);
  if (interrupts_ == Interrupts::Handled) {
    ::sigaction(SIGTSTP, nullptr, &formerStop);
    // Ignored (a shell without job control): nobody could continue us.
    stopHandled = formerStop.sa_handler != SIG_IGN;
    if (stopHandled) {
      struct sigaction action {};
      action.sa_handler = onStopRequest;
      sigemptyset(&action.sa_mask);
      for (int sig : handledWithInterrupts().span()) sigaddset(&action.sa_mask, sig);
      // The files being read meanwhile are read on as if nothing happened.
      action.sa_flags = SA_ONSTACK | SA_RESTART;
      ::sigaction(SIGTSTP, &action, nullptr);
    }
  }
  formerTerminate = std::set_terminate(onTerminate);
  installed_ = true;
}

std::span<const int> FatalSignalGuard::handled() const {
  return (interrupts_ == Interrupts::Handled ? handledWithInterrupts() : handledSignals()).span();
}

void FatalSignalGuard::disarm() {
  armed.store(false);
  if (!installed_) return;
  const std::span<const int> signals = handled();
  for (std::size_t i = 0; i < signals.size(); ++i)
    ::sigaction(signals[i], &formerActions[i], nullptr);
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
