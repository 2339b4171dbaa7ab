// The two facts about the terminal that colours depend on, each decided once
// per process on first need.

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include "term/screen/background_query.hpp"
#include "term/screen/color.hpp"
#include "term/screen/style.hpp"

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

struct Facts {
  std::once_flag profileOnce, backgroundOnce;
  ColorProfile profile = ColorProfile::NoColor;
  bool dark = true;
  // Set by tests; then the environment is never looked at.
  std::atomic<bool> overridden{false};
  std::atomic<ColorProfile> testProfile{ColorProfile::NoColor};
  std::atomic<bool> testDark{true};
};

Facts& facts() {
  static Facts f;
  return f;
}

}  // namespace

ColorProfile colorProfile() {
  Facts& f = facts();
  if (f.overridden.load()) return f.testProfile.load();
  std::call_once(f.profileOnce, [&f] {
    f.profile = profileFromEnvironment(realGetenv, ::isatty(STDOUT_FILENO) != 0);
  });
  return f.profile;
}

bool hasDarkBackground() {
  Facts& f = facts();
  if (f.overridden.load()) return f.testDark.load();
  std::call_once(f.backgroundOnce, [&f] { f.dark = detectDarkBackground(); });
  return f.dark;
}

void settleColorEnvironment() {
  if (colorProfile() != ColorProfile::NoColor) (void)hasDarkBackground();
}

void setColorEnvironmentForTesting(ColorProfile profile, bool darkBackground) {
  Facts& f = facts();
  f.testProfile.store(profile);
  f.testDark.store(darkBackground);
  f.overridden.store(true);
}

}  // namespace term
