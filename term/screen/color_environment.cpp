// The colour facts from the environment and the terminal, decided once at
// start-up.

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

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

// Whether the terminal may be asked for its background at all.
bool backgroundAskable(int terminalFd) {
  if (!::isatty(terminalFd) || !realGetenv("CI").value_or("").empty()) return false;
  const std::string termName = realGetenv("TERM").value_or("");
  // Multiplexers and dumb terminals may swallow the query; a background
  // process would be stopped by the terminal for reading from it.
  return !termName.starts_with("screen") && !termName.starts_with("tmux") &&
         !termName.starts_with("dumb") && ::tcgetpgrp(terminalFd) == ::getpgrp();
}

bool darkFromColorFgBg() {
  if (const auto fgbg = realGetenv("COLORFGBG")) {
    if (const auto bg = backgroundFromColorFgBg(*fgbg)) return isDark(*bg);
  }
  return true;  // black
}

}  // namespace

ColorFactsQuery::ColorFactsQuery(int terminalFd,
                                 std::function<void(std::string_view question)> watcher) {
  facts_.profile = profileFromEnvironment(realGetenv, terminalFd >= 0 && ::isatty(terminalFd) != 0);
  // The background only matters, and is only asked for, when colours show.
  if (facts_.colour() && backgroundAskable(terminalFd))
    background_ =
        std::make_unique<PendingBackgroundQuery>(terminalFd, terminalFd, std::move(watcher));
}

ColorFactsQuery::~ColorFactsQuery() = default;

ColorFacts ColorFactsQuery::settle() {
  if (!facts_.colour()) return facts_;
  std::optional<Rgb> background;
  if (background_) {
    background = background_->collect();
    typeAhead_ = background_->typeAhead();
  }
  background_.reset();
  facts_.darkBackground = background ? isDark(*background) : darkFromColorFgBg();
  return facts_;
}

}  // namespace term
