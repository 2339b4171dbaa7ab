#pragma once
// A stand-in for the dry run's child processes: it records every argument
// vector and the capture options it was asked to run with, and answers with a
// result the test chose. Nothing is started.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "browser/process_runner.hpp"

namespace browser::testing {

class FakeProcessRunner final : public ProcessRunner {
 public:
  using Answer = std::function<term::ProcessResult(const std::vector<std::string>& argv)>;

  // The result of a child that printed `output` and exited with `code`.
  static term::ProcessResult exited(std::string output, int code = 0) {
    term::ProcessResult r;
    r.outcome = term::ProcessResult::Outcome::Exited;
    r.path = "/usr/bin/ujust";
    r.exitCode = code;
    r.output = std::move(output);
    return r;
  }

  // Every run answers "dry run of NAME\n" for `ujust -n NAME`.
  FakeProcessRunner()
      : answer_([](const std::vector<std::string>& argv) {
          return exited("dry run of " + (argv.size() > 2 ? argv[2] : std::string()) + "\n");
        }) {}
  explicit FakeProcessRunner(Answer answer) : answer_(std::move(answer)) {}

  term::ProcessResult run(const std::vector<std::string>& argv,
                          const term::CaptureOptions& options) const override {
    {
      std::lock_guard lock(mutex_);
      runs_.push_back(argv);
      options_.push_back(options);
    }
    return answer_(argv);
  }

  std::vector<std::vector<std::string>> runs() const {
    std::lock_guard lock(mutex_);
    return runs_;
  }
  std::vector<term::CaptureOptions> options() const {
    std::lock_guard lock(mutex_);
    return options_;
  }

 private:
  Answer answer_;
  mutable std::mutex mutex_;
  mutable std::vector<std::vector<std::string>> runs_;
  mutable std::vector<term::CaptureOptions> options_;
};

}  // namespace browser::testing
