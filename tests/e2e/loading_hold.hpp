#pragma once
// Holds the program's main thread, which reads the recipes, at the call that
// opens the recipe directory: with ptrace, so that a test can act while the
// recipes are being read however quickly they would be read, and with no
// hook for tests in the program. Only that thread is traced; the program is
// started with Options::tracedFromExec, which stops it at its exec.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace e2e {

class LoadingHold {
 public:
  explicit LoadingHold(pid_t pid) : pid_(pid) {}
  // Lets the program go on untraced if it is still held.
  ~LoadingHold();
  LoadingHold(const LoadingHold&) = delete;
  LoadingHold& operator=(const LoadingHold&) = delete;

  // Runs the program one system call at a time until its main thread is about
  // to open `path`, and leaves it stopped there. False, with the reason in
  // `why`, when the program ends or tracing fails first.
  bool holdAtOpen(std::string_view path, std::string* why);

  // Whether `signal` waits to be taken by the held thread: pending for it,
  // or for the whole process.
  bool pending(int signal) const;

  // Lets the held thread go on until it takes `signal`, then lets the program
  // have it untraced. False, with the reason in `why`, when the program ends
  // first or tracing fails.
  bool releaseWith(int signal, std::string* why);

 private:
  pid_t pid_;
  bool attached_ = true;
};

}  // namespace e2e
