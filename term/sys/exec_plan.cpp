/*
 * Keeps two null-terminated pointer arrays into its own strings, one to run the program directly
 * and one for the shell, which exec tries only after the first.
 */
#include "term/sys/exec_plan.hpp"

#include <unistd.h>

#include <cerrno>

namespace term {

ExecPlan::ExecPlan(std::string path, const std::vector<std::string>& argv)
    : path_(std::move(path)), args_(argv) {
  argv_.reserve(args_.size() + 1);
  for (std::string& a : args_) argv_.push_back(a.data());
  argv_.push_back(nullptr);
  shellArgv_.reserve(args_.size() + 2);
  shellArgv_.push_back(const_cast<char*>(kShellPath));
  shellArgv_.push_back(path_.data());
  // Starts at 1 because the file's path stands in for argv[0].
  for (std::size_t i = 1; i < args_.size(); ++i) shellArgv_.push_back(args_[i].data());
  shellArgv_.push_back(nullptr);
}

void ExecPlan::exec(char* const* envp) const {
  ::execve(path(), argv(), envp);
  if (errno != ENOEXEC) return;
  ::execve(kShellPath, shellArgv(), envp);
  // What the program's own exec said counts, not the shell's.
  errno = ENOEXEC;
}

}  // namespace term
