/*
 * Passes argument vectors and options unchanged to term::runCaptured; the runner has no fields, so
 * concurrent calls share no state in it.
 */
#include "browser/process_runner.hpp"

namespace browser {
namespace {

class SystemProcessRunner final : public ProcessRunner {
 public:
  term::ProcessResult run(const std::vector<std::string>& argv,
                          const term::CaptureOptions& options) const override {
    return term::runCaptured(argv, options);
  }
};

}  // namespace

std::shared_ptr<const ProcessRunner> systemProcessRunner() {
  return std::make_shared<const SystemProcessRunner>();
}

}  // namespace browser
