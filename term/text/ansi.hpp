#pragma once
// Walking styled text: splitting a line into escape sequences and characters,
// writing attribute runs, and following which SGR attributes are in force.

#include <string>
#include <string_view>
#include <vector>

namespace term {

struct TextToken {
  std::string_view bytes;
  bool escape = false;  // a control sequence or zone marker: no cells
  char32_t cp = 0;      // the character, when not an escape
  int width = 0;        // cells
};

// Splits a text (line feeds included, as zero-width characters) into tokens.
std::vector<TextToken> tokenize(std::string_view text);

// ESC [ codes m, text, ESC [ 0 m; the text alone when there are no codes.
void appendRun(std::string& out, std::string_view codes, std::string_view text);

// True for ESC [ m and ESC [ 0 m, the sequences that end every run.
bool isSgrReset(std::string_view seq);

// Follows the SGR sequences of a text to know what is in force at a point.
class SgrTracker {
 public:
  void feed(std::string_view seq);

  bool underline() const { return underline_; }
  bool reverse() const { return reverse_; }
  bool background() const { return background_; }
  // Some attribute run is open: a sequence has set something since the last reset.
  bool open() const { return !active_.empty(); }
  // The sequences that, replayed, open the same runs again.
  std::string reopen() const;

 private:
  bool underline_ = false, reverse_ = false, background_ = false;
  std::vector<std::string> active_;
};

}  // namespace term
