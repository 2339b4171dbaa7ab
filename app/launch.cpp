#include "app/launch.hpp"

#include <unistd.h>

#include <cstdio>

#include "browser/argument_form.hpp"
#include "browser/dry_run.hpp"
#include "term/runtime/tty.hpp"
#include "term/sys/process.hpp"
#include "term/sys/write_all.hpp"
#include "term/text/plain_text.hpp"

namespace app {
namespace {

// The status a shell would give for the same run.
int exitStatus(const term::ProcessResult& result) {
  using Outcome = term::ProcessResult::Outcome;
  switch (result.outcome) {
    case Outcome::NotFound:
      return 127;
    case Outcome::StartFailed:
      return 126;
    case Outcome::Exited:
      return result.exitCode;
    case Outcome::Signaled:
    case Outcome::Stopped:  // an attached run is waited for through stops; never made here
      return 128 + result.signal;
  }
  return 1;
}

}  // namespace

std::string announcedRecipe(const std::string& name, const std::vector<std::string>& arguments) {
  // The arguments as the form showed them, typed values made plain like any
  // other text that reaches the terminal.
  return name + term::plainText(browser::shownArguments(arguments));
}

int launchRecipe(const std::string& name, const std::vector<std::string>& arguments) {
  // The screen is cleared where the browser was drawn; the announcement goes,
  // like the recipe's output, where standard output was sent.
  term::OutputTerminal screen;
  if (screen.open() && screen.redirected()) {
    (void)term::writeAll(screen.fd(), "\033[2J\033[H");
  } else {
    std::fputs("\033[2J\033[H", stdout);
  }
  screen.close();
  std::printf("Running recipe: %s...\n\n", announcedRecipe(name, arguments).c_str());
  std::fflush(stdout);

  // Recipes ask questions, so they read from the terminal the keys came from,
  // also when standard input was redirected.
  term::InputTerminal terminal;
  const int input = terminal.open() ? terminal.fd() : STDIN_FILENO;
  std::vector<std::string> argv = {"ujust", name};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const term::ProcessResult result = term::runAttached(argv, input);

  using Outcome = term::ProcessResult::Outcome;
  if (result.outcome == Outcome::NotFound || result.outcome == Outcome::StartFailed) {
    // The same words the code panel uses for a dry run that could not start.
    std::printf("Error running recipe: %s\n", browser::dryRunFailureText(result).c_str());
    std::fflush(stdout);
  }
  return exitStatus(result);
}

}  // namespace app
