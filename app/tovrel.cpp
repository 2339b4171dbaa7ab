// ujust-tovrel: a full-screen browser and launcher for ujust recipes.

#include <malloc.h>
#include <termios.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/build_info.hpp"
#include "app/launch.hpp"
#include "app/run_history.hpp"
#include "app/standard_descriptors.hpp"
#include "browser/model.hpp"
#include "render/screen.hpp"
#include "term/runtime/fatal_signals.hpp"
#include "term/runtime/program.hpp"
#include "term/runtime/tty.hpp"
#include "term/sys/clipboard.hpp"

int main(int argc, char** argv) {
  app::openClosedStandardDescriptors();
  if (argc > 1 && (std::strcmp(argv[1], "-v") == 0 || std::strcmp(argv[1], "--version") == 0)) {
    std::printf("ujust-tovrel version %s, commit %s, built at %s\n", app::version, app::commit,
                app::date);
    return 0;
  }

  // One malloc arena for every thread: the few helper threads allocate little,
  // and an arena of their own would keep its pages for the whole run.
  mallopt(M_ARENA_MAX, 1);

  // The background query goes out first and its answer is read after the
  // recipes, so the terminal's round trip overlaps the reading of the files.
  // Nothing reads the terminal in between, and the answer is in before the
  // loop takes the terminal, so it is not read as keys.
  // The terminal is asked, and drawn on, also when standard output goes
  // elsewhere: the query goes where the frames will.
  term::OutputTerminal terminal;
  (void)terminal.open();  // without one there is no query; the loop then says why it cannot start
  // The query turns echo and line mode off until its answer is read, and
  // reading the recipes may take a while: whatever ends the process
  // meanwhile (Ctrl+C, SIGTERM, a fatal signal, std::terminate) first gives
  // the terminal its settings back, and so does a stop (Ctrl+Z) until the
  // process is continued. Armed before the query changes them.
  term::FatalSignalGuard whileStarting(term::Interrupts::Handled);
  termios settings{};
  const bool settingsKnown = terminal.fd() >= 0 && ::tcgetattr(terminal.fd(), &settings) == 0;
  if (settingsKnown) whileStarting.arm(terminal.fd(), settings, terminal.fd(), {});
  // A stop drops the answer (the shell would read it), so while it is awaited
  // the query goes out again once continued, rather than the start waiting
  // out its time limit.
  term::ColorFactsQuery colorQuery(terminal.fd(), [&](std::string_view question) {
    if (settingsKnown) whileStarting.arm(terminal.fd(), settings, terminal.fd(), {}, question);
  });
  browser::model initial = browser::initialModel();
  initial.textInput.clipboard = term::chooseClipboardWhenPasting();
  initial.processRunner = browser::systemProcessRunner();
  initial.colors = colorQuery.settle();
  const std::string history = app::historyPath();
  initial.recentRuns = std::make_shared<const std::vector<std::string>>(
      browser::recentFirst(app::loadHistory(history)));
  whileStarting.disarm();

  term::ProgramOptions options;
  options.typeAhead = colorQuery.typeAhead();
  terminal.close();

  const auto [result, finished] = term::runProgram(render::Screen::of(std::move(initial)), options);
  // A terminal that hung up cannot show a message any more.
  if (result.hungUp) return 1;
  if (!result.status) {
    std::printf("Error running program: %s\n", result.status.error().text.c_str());
    return 1;
  }

  const std::string& chosen = finished.model.chosenRecipe;
  if (chosen.empty()) return 0;
  app::recordRun(history, chosen, static_cast<std::int64_t>(std::time(nullptr)));
  return app::launchRecipe(chosen);
}
