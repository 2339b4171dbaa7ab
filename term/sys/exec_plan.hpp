#pragma once
// A found program as execvp runs it: directly, or, when the kernel does not
// know its format (a script without a "#!" line), through /bin/sh with the
// file as the script to read. Everything is built before a fork, so that the
// child only makes system calls.

#include <string>
#include <vector>

namespace term {

inline constexpr const char* kShellPath = "/bin/sh";

class ExecPlan {
 public:
  // `path`: the file found for argv[0]; argv[0] stays the program's own name.
  ExecPlan(std::string path, const std::vector<std::string>& argv);
  ExecPlan(const ExecPlan&) = delete;
  ExecPlan& operator=(const ExecPlan&) = delete;

  const char* path() const { return path_.c_str(); }
  char* const* argv() const { return argv_.data(); }
  // /bin/sh, the file, then the arguments after argv[0].
  char* const* shellArgv() const { return shellArgv_.data(); }

  // Replaces the calling process with the program, as execvp would; returns
  // (errno set) only when that failed. Async-signal-safe.
  void exec(char* const* envp) const;

 private:
  std::string path_;
  std::vector<std::string> args_;
  std::vector<char*> argv_;
  std::vector<char*> shellArgv_;
};

}  // namespace term
