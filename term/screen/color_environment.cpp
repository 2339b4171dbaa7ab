// The colour facts from the environment and the terminal, decided once at
// start-up.

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "term/screen/background_query.hpp"
#include "term/screen/color.hpp"
#include "term/screen/color_facts.hpp"

namespace term {
namespace {

std::optional<std::string> realGetenv(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

bool detectDarkBackground() {
  const std::string ci = realGetenv("CI").value_or("");
  if (::isatty(STDOUT_FILENO) && ci.empty()) {
    const std::string termName = realGetenv("TERM").value_or("");
    // Multiplexers and dumb terminals may swallow the query; a background
    // process would be stopped by the terminal for reading from it.
    const bool askable = !termName.starts_with("screen") && !termName.starts_with("tmux") &&
                         !termName.starts_with("dumb") && ::tcgetpgrp(STDOUT_FILENO) == ::getpgrp();
    if (askable) {
      if (const auto bg = queryBackground(STDOUT_FILENO, STDOUT_FILENO)) return isDark(*bg);
    }
  }
  if (const auto fgbg = realGetenv("COLORFGBG")) {
    if (const auto bg = backgroundFromColorFgBg(*fgbg)) return isDark(*bg);
  }
  return true;  // black
}

}  // namespace

ColorFacts settleColorFacts() {
  ColorFacts facts;
  facts.profile = profileFromEnvironment(realGetenv, ::isatty(STDOUT_FILENO) != 0);
  // The background only matters, and is only asked for, when colours show.
  if (facts.colour()) facts.darkBackground = detectDarkBackground();
  return facts;
}

}  // namespace term
