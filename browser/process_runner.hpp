#pragma once
// How the browser starts the dry run's child process. The model is handed
// one (the program gives it the real one), so that a test can hand it a
// stand-in that records the argument vectors and answers with canned results:
// nothing in the browser reaches for the system's processes by itself.

#include <memory>
#include <string>
#include <vector>

#include "term/sys/process.hpp"

namespace browser {

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Runs argv and captures its output as term::runCaptured does. Called from
  // a worker thread, possibly while another copy of the model holds the same
  // runner: it must be safe to call from any thread.
  virtual term::ProcessResult run(const std::vector<std::string>& argv,
                                  const term::CaptureOptions& options) const = 0;
};

// Starts real child processes through term::runCaptured.
std::shared_ptr<const ProcessRunner> systemProcessRunner();

}  // namespace browser
