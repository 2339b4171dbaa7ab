/*
 * Checks that a signal watcher either starts or leaves the handlers alone, and that it hands out
 * signals in order. One test uses up the process's descriptors so that the start fails; the other
 * raises signals itself, polls the watcher's descriptor and takes what came. Both compare a
 * handler before and after, since handlers belong to the whole process.
 */
#include "term/runtime/signals.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace {

// Takes every free descriptor below a lowered limit, so the next pipe cannot
// be made; gives them and the limit back at the end.
class NoFreeDescriptors {
 public:
  NoFreeDescriptors() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    // The cap keeps the dup() loop short. Only the soft limit moves, so the destructor may raise
    // it again without privileges.
    lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd; (fd = ::dup(STDERR_FILENO)) >= 0;) taken_.push_back(fd);
  }
  ~NoFreeDescriptors() {
    for (int fd : taken_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }
  NoFreeDescriptors(const NoFreeDescriptors&) = delete;
  NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

 private:
  rlimit saved_{};
  std::vector<int> taken_;
};

TEST(SignalWatcher, StartThatCannotMakeItsPipeFailsWithTheCauseAndInstallsNothing) {
  struct sigaction before {};
  ::sigaction(SIGUSR1, nullptr, &before);
  term::SignalWatcher watcher;
  term::Status started;
  {
    // Lives only for the failing start, so the checks below run with descriptors free again.
    NoFreeDescriptors full;
    started = watcher.start({SIGUSR1});
  }
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().text, "Too many open files");
  struct sigaction after {};
  ::sigaction(SIGUSR1, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(SignalWatcher, SignalsWaitInTheOrderTheyCameUntilTakenAndStopRestoresTheHandlers) {
  struct sigaction before {};
  ::sigaction(SIGUSR2, nullptr, &before);
  term::SignalWatcher watcher;
  ASSERT_TRUE(watcher.start({SIGUSR1, SIGUSR2}));
  pollfd p{watcher.fd(), POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 0), 0) << "nothing came yet";
  ::raise(SIGUSR2);
  ::raise(SIGUSR1);
  ::raise(SIGUSR2);
  EXPECT_EQ(::poll(&p, 1, 0), 1) << "the loop's poll wakes";
  // Both SIGUSR2 are there: repeats are kept, not merged.
  EXPECT_EQ(watcher.take(), (std::vector<int>{SIGUSR2, SIGUSR1, SIGUSR2}));
  EXPECT_TRUE(watcher.take().empty());
  watcher.stop();
  struct sigaction after {};
  ::sigaction(SIGUSR2, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
