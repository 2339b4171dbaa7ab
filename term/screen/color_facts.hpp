#pragma once
// The two facts about the terminal that colours depend on: what it can show
// and whether its background is dark. Decided once at start-up and handed to
// whoever draws; tests simply make the value they need.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace term {

class PendingBackgroundQuery;

enum class ColorProfile { NoColor, Ansi16, Ansi256, TrueColor };

struct ColorFacts {
  ColorProfile profile = ColorProfile::NoColor;
  bool darkBackground = true;

  bool colour() const { return profile != ColorProfile::NoColor; }
  bool operator==(const ColorFacts&) const = default;
};

// Reads the capability from the environment and, only when colours can be
// shown, asks the terminal for its background (falling back to COLORFGBG,
// then to black). The question goes out when this is made and the answer is
// read by settle(), so that the terminal answers while start-up goes on. Make
// it before anything else writes to the terminal and settle it before anything
// else reads from it, so that the answer is not taken for keys.
class ColorFactsQuery {
 public:
  // `terminalFd` is the terminal the program draws on (read and write), or
  // -1 for none.
  // `watcher` is told the question as PendingBackgroundQuery tells it, if
  // the terminal is asked.
  explicit ColorFactsQuery(int terminalFd,
                           std::function<void(std::string_view question)> watcher = {});
  ColorFactsQuery(const ColorFactsQuery&) = delete;
  ColorFactsQuery& operator=(const ColorFactsQuery&) = delete;
  ~ColorFactsQuery();

  ColorFacts settle();
  // Keys typed before the terminal answered, read by settle(): the input
  // reader is to take them first.
  const std::string& typeAhead() const { return typeAhead_; }

 private:
  ColorFacts facts_;
  std::unique_ptr<PendingBackgroundQuery> background_;  // only when it was asked
  std::string typeAhead_;
};

}  // namespace term
