#include "term/text/word_wrap.hpp"

#include <vector>

#include "term/text/ansi.hpp"

namespace term {
namespace {

bool isAsciiSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

class Wrapper {
 public:
  Wrapper(int limit, bool spacesBreak) : limit_(limit), spacesBreak_(spacesBreak) {}

  void wrapLine(std::string_view line) {
    lineWidth_ = 0;
    for (const TextToken& t : tokenize(line)) {
      if (t.escape) {
        reading_.feed(t.bytes);
        // Between words an escape waits with the spaces, so that it survives
        // if they are dropped at a break; otherwise it belongs to the word.
        (word_.empty() && !spaces_.empty() ? spaces_ : word_).push_back(t);
        continue;
      }
      const bool breakable = spacesBreak_ && isAsciiSpace(t.cp) && !reading_.underline() &&
                             !reading_.reverse() && !reading_.background();
      if (breakable) {
        flushWord();
        spaces_.push_back(t);
        spacesWidth_ += t.width;
        continue;
      }
      word_.push_back(t);
      wordWidth_ += t.width;
      if (t.cp == '-') flushWord();
    }
    flushWord();
    // Spaces at the end stay when they fit.
    const bool keep = lineWidth_ + spacesWidth_ <= limit_;
    for (const TextToken& t : spaces_)
      if (keep || t.escape) emit(t);
    spaces_.clear();
    spacesWidth_ = 0;
  }

  void newSourceLine() { out_ += '\n'; }

  std::string take() { return std::move(out_); }

 private:
  void emit(const TextToken& t) {
    out_ += t.bytes;
    lineWidth_ += t.width;
    if (t.escape) writing_.feed(t.bytes);
  }

  void breakLine() {
    const bool open = writing_.open();
    if (open) out_ += "\x1b[0m";
    out_ += '\n';
    if (open) out_ += writing_.reopen();
    lineWidth_ = 0;
  }

  void flushWord() {
    if (word_.empty()) return;
    if (lineWidth_ + spacesWidth_ + wordWidth_ <= limit_) {
      for (const TextToken& t : spaces_) emit(t);
    } else {
      // The word starts a new line (unless the line is still empty) and the
      // spaces before it go; escape sequences among them are kept.
      if (lineWidth_ > 0) breakLine();
      for (const TextToken& t : spaces_)
        if (t.escape) emit(t);
    }
    spaces_.clear();
    spacesWidth_ = 0;
    placeWord();
    word_.clear();
    wordWidth_ = 0;
  }

  // Writes the word at the current position, cutting it after `limit_` cells
  // as often as needed. Resets that follow the last character that fits stay
  // on its line; other escape sequences go with the next character.
  void placeWord() {
    std::vector<TextToken> pending;
    for (const TextToken& t : word_) {
      if (t.escape) {
        pending.push_back(t);
        continue;
      }
      if (lineWidth_ > 0 && lineWidth_ + t.width > limit_) {
        std::size_t k = 0;
        while (k < pending.size() && isSgrReset(pending[k].bytes)) emit(pending[k++]);
        breakLine();
        for (; k < pending.size(); ++k) emit(pending[k]);
      } else {
        for (const TextToken& p : pending) emit(p);
      }
      pending.clear();
      emit(t);
    }
    for (const TextToken& p : pending) emit(p);
  }

  int limit_;
  bool spacesBreak_;
  std::string out_;
  int lineWidth_ = 0;
  std::vector<TextToken> word_, spaces_;
  int wordWidth_ = 0, spacesWidth_ = 0;
  SgrTracker reading_, writing_;
};

}  // namespace

std::string wordWrap(std::string_view text, int cells, bool spacesBreak) {
  if (cells < 1 || text.empty()) return std::string(text);
  Wrapper w(cells, spacesBreak);
  std::size_t start = 0;
  for (;;) {
    const auto nl = text.find('\n', start);
    w.wrapLine(text.substr(start, nl == std::string_view::npos ? nl : nl - start));
    if (nl == std::string_view::npos) break;
    w.newSourceLine();
    start = nl + 1;
  }
  return w.take();
}

}  // namespace term
