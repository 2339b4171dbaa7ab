#include "term/text/run_wrap.hpp"

#include <unicode/uchar.h>

#include <optional>

#include "term/text/grapheme.hpp"
#include "term/text/utf8.hpp"

namespace term {
namespace {

// A character of a run: where it is, how wide, and its first code point (the
// one its class is told by).
struct Char {
  WrapPiece piece;
  int width = 0;
  char32_t cp = 0;
  bool valid = true;
};

template <class Visit>
void forEachChar(std::span<const WrapRun> runs, Visit&& visit) {
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string_view text = runs[r].text;
    visit.runStart(r, runs[r]);
    for (std::size_t i = 0; i < text.size();) {
      // ASCII, nearly all of what is wrapped, is one byte of one cell (a
      // control of none) unless a mark follows it.
      if (const auto b = static_cast<unsigned char>(text[i]);
          b < 0x80 && (i + 1 == text.size() || static_cast<unsigned char>(text[i + 1]) < 0x80)) {
        visit.character(Char{{r, i, i + 1}, b >= 0x20 && b < 0x7F ? 1 : 0, b, true}, runs[r]);
        ++i;
        continue;
      }
      const Grapheme g = graphemeAt(text, i);
      const DecodedChar d = decodeUtf8(text, i);
      visit.character(Char{{r, i, i + g.length}, g.width, d.cp, g.valid}, runs[r]);
      i += g.length;
    }
  }
}

bool isWhiteSpace(const Char& c) {
  return c.valid && u_isUWhiteSpace(static_cast<UChar32>(c.cp));
}

// Pieces waiting to be placed, with what they measure.
struct Pending {
  std::vector<WrapPiece> pieces;
  std::size_t size = 0;
  bool any = false;  // something stands here, if only an attribute sequence

  void add(const WrapPiece& p, std::size_t measure) {
    if (!pieces.empty() && pieces.back().run == p.run && pieces.back().end == p.begin) {
      pieces.back().end = p.end;
    } else {
      pieces.push_back(p);
    }
    size += measure;
    any = true;
  }
  void clear() {
    pieces.clear();
    size = 0;
    any = false;
  }
};

void append(WrappedLine& line, const WrapPiece& p) {
  if (p.begin == p.end) return;
  if (!line.empty() && line.back().run == p.run && line.back().end == p.begin) {
    line.back().end = p.end;
  } else {
    line.push_back(p);
  }
}

void append(WrappedLine& line, const Pending& p) {
  for (const WrapPiece& piece : p.pieces) append(line, piece);
}

// The lines being written, into a vector whose lines keep their room from
// the last use, so that wrapping line after line allocates next to nothing.
class Lines {
 public:
  explicit Lines(std::vector<WrappedLine>& out) : out_(out) { next(); }
  void next() {
    if (count_ == out_.size())
      out_.emplace_back();
    else
      out_[count_].clear();
    ++count_;
  }
  WrappedLine& back() { return out_[count_ - 1]; }
  void finish() { out_.resize(count_); }

 private:
  std::vector<WrappedLine>& out_;
  std::size_t count_ = 0;
};

class CodeWrapper {
 public:
  CodeWrapper(int limit, std::vector<WrappedLine>& out)
      : limit_(static_cast<std::size_t>(limit < 0 ? 0 : limit)), lines_(out) {}

  void runStart(std::size_t, const WrapRun& run) {
    // A sequence takes no room and is never split from the word it stands in.
    if (run.marked) word_.any = true;
  }

  void character(const Char& c, const WrapRun&) {
    if (isWhiteSpace(c)) {
      flushWord();
      space_.add(c.piece, c.piece.end - c.piece.begin);
    } else if (c.cp == '-') {
      append(line(), space_);
      lineLen_ += space_.size;
      space_.clear();
      flushWord();
      append(line(), c.piece);
      lineLen_ += 1;
    } else {
      word_.add(c.piece, static_cast<std::size_t>(c.width));
      // Move the word to a new line once it would pass the edge, unless it
      // could never fit on a line of its own anyway.
      if (lineLen_ + space_.size + word_.size > limit_ && word_.size < limit_) {
        lines_.next();
        lineLen_ = 0;
        space_.clear();
      }
    }
  }

  void finish(bool lineFeedAfter) {
    // Trailing white space stays before a line feed unless it would run past
    // the edge; at the end of the text it goes.
    if (lineFeedAfter && !word_.any && lineLen_ + space_.size <= limit_) append(line(), space_);
    flushWord();
    lines_.finish();
  }

 private:
  WrappedLine& line() { return lines_.back(); }

  void flushWord() {
    if (!word_.any) return;
    append(line(), space_);
    lineLen_ += space_.size;
    space_.clear();
    append(line(), word_);
    lineLen_ += word_.size;
    word_.clear();
  }

  std::size_t limit_;
  Lines lines_;
  std::size_t lineLen_ = 0;
  Pending space_, word_;
};

class CellWrapper {
 public:
  explicit CellWrapper(int limit) : limit_(limit) {}

  void runStart(std::size_t, const WrapRun&) {}

  void character(const Char& c, const WrapRun& run) {
    const bool breakable = !run.spacesHold && (c.cp == ' ' || c.cp == '\t' || c.cp == '\v' ||
                                               c.cp == '\f' || c.cp == '\r');
    if (breakable) {
      flushWord();
      spaces_.add(c.piece, static_cast<std::size_t>(c.width));
      return;
    }
    word_.push_back(c);
    wordWidth_ += c.width;
    if (c.cp == '-') flushWord();
  }

  std::vector<WrappedLine> finish() {
    flushWord();
    // Spaces at the end stay when they fit.
    if (lineWidth_ + static_cast<int>(spaces_.size) <= limit_) append(line(), spaces_);
    return std::move(lines_);
  }

 private:
  WrappedLine& line() { return lines_.back(); }

  void flushWord() {
    if (word_.empty()) return;
    if (lineWidth_ + static_cast<int>(spaces_.size) + wordWidth_ <= limit_) {
      append(line(), spaces_);
      lineWidth_ += static_cast<int>(spaces_.size);
    } else if (lineWidth_ > 0) {
      // The word starts a new line and the spaces before it go.
      breakLine();
    }
    spaces_.clear();
    // Cut after `limit_` cells as often as needed.
    for (const Char& c : word_) {
      if (lineWidth_ > 0 && lineWidth_ + c.width > limit_) breakLine();
      append(line(), c.piece);
      lineWidth_ += c.width;
    }
    word_.clear();
    wordWidth_ = 0;
  }

  void breakLine() {
    lines_.emplace_back();
    lineWidth_ = 0;
  }

  int limit_;
  std::vector<WrappedLine> lines_{1};
  int lineWidth_ = 0;
  Pending spaces_;
  std::vector<Char> word_;
  int wordWidth_ = 0;
};

class ByteWrapper {
 public:
  explicit ByteWrapper(int limit) : limit_(limit) {}

  void runStart(std::size_t r, const WrapRun& run) {
    endWord();
    endRun();
    run_ = r;
    runWords_ = 0;
    pendingBefore_ = run.bytesBefore;
    after_ = run.bytesAfter;
  }

  void character(const Char& c, const WrapRun&) {
    if (isWhiteSpace(c)) {
      endWord();
      return;
    }
    if (!inWord_) word_ = {c.piece.run, c.piece.begin, c.piece.begin};
    inWord_ = true;
    word_.end = c.piece.end;
  }

  std::vector<WrappedLine> finish() {
    endWord();
    endRun();
    return std::move(lines_);
  }

 private:
  void endWord() {
    if (!inWord_) return;
    inWord_ = false;
    // The word's bytes after it are known only when the run ends.
    if (held_) place(*held_, heldExtra_);
    held_ = word_;
    heldExtra_ = pendingBefore_;
    pendingBefore_ = 0;
    ++runWords_;
  }

  void endRun() {
    if (!started_) {
      started_ = true;
      return;
    }
    // Even a run without words is sent its sequences, which then make a word.
    if (runWords_ == 0 && pendingBefore_ + after_ > 0) {
      if (held_) place(*held_, heldExtra_);
      held_ = WrapPiece{run_, 0, 0};
      heldExtra_ = pendingBefore_;
    }
    if (held_) place(*held_, heldExtra_ + after_);
    held_.reset();
  }

  // Greedy, on byte counts alone. The "+ 1" counts the joining space even
  // before the first word, so a first word of limit bytes or more leaves an
  // empty first line.
  void place(const WrapPiece& w, int extra) {
    const auto size = static_cast<long long>(w.end - w.begin) + extra;
    if (bytes_ + size + 1 > limit_) {
      lines_.emplace_back();
      bytes_ = size;
    } else {
      if (bytes_ > 0) ++bytes_;
      bytes_ += size;
    }
    lines_.back().push_back(w);
  }

  int limit_;
  std::vector<WrappedLine> lines_{1};
  long long bytes_ = 0;
  bool started_ = false, inWord_ = false;
  std::size_t run_ = 0;
  int runWords_ = 0, pendingBefore_ = 0, after_ = 0;
  WrapPiece word_;
  std::optional<WrapPiece> held_;
  int heldExtra_ = 0;
};

// ASCII counts a column a byte by every rule of the code panel: a line of no
// more bytes than the limit is never broken.
bool fitsAsItIs(std::span<const WrapRun> runs, int limit) {
  std::size_t bytes = 0;
  for (const WrapRun& r : runs) {
    bytes += r.text.size();
    if (bytes > static_cast<std::size_t>(limit < 0 ? 0 : limit)) return false;
    for (char c : r.text)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

void wrapRuns(std::span<const WrapRun> runs, int limit, WrapRules rules, bool lineFeedAfter,
              std::vector<WrappedLine>& out) {
  if (rules == WrapRules::Code) {
    // White space at the end of the text's last line may go: only lines
    // ended by a line feed are taken whole.
    if (lineFeedAfter && fitsAsItIs(runs, limit)) {
      Lines lines(out);
      for (std::size_t r = 0; r < runs.size(); ++r)
        append(lines.back(), WrapPiece{r, 0, runs[r].text.size()});
      lines.finish();
      return;
    }
    CodeWrapper w(limit, out);
    forEachChar(runs, w);
    w.finish(lineFeedAfter);
    return;
  }
  out = wrapRuns(runs, limit, rules, lineFeedAfter);
}

std::vector<WrappedLine> wrapRuns(std::span<const WrapRun> runs, int limit, WrapRules rules,
                                  bool lineFeedAfter) {
  switch (rules) {
    case WrapRules::Code: {
      std::vector<WrappedLine> out;
      wrapRuns(runs, limit, rules, lineFeedAfter, out);
      return out;
    }
    case WrapRules::Cells: {
      if (limit < 1) {
        WrappedLine whole;
        for (std::size_t r = 0; r < runs.size(); ++r) append(whole, {r, 0, runs[r].text.size()});
        return {whole};
      }
      CellWrapper w(limit);
      forEachChar(runs, w);
      return w.finish();
    }
    case WrapRules::Bytes: {
      ByteWrapper w(limit);
      forEachChar(runs, w);
      return w.finish();
    }
  }
  return {WrappedLine{}};
}

}  // namespace term
