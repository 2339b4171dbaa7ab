#include "term/screen/rasterizer.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "term/screen/sgr.hpp"
#include "term/text/digits.hpp"

namespace term {
namespace {

// Unchanged cells between two changes are written again when they are this
// few: cheaper than a cursor move, and the pen seldom changes across them.
constexpr int kRewriteGap = 3;

// A scroll saves rewriting at least two rows that moved, and a list that
// moved changes at least one more (the row that came in).
constexpr int kRowsWorthAScroll = 3;

int digits(int n) {
  int d = 1;
  while (n >= 10) n /= 10, ++d;
  return d;
}

// ESC [ n final, with n left out when it is 1 (the default of these moves).
int csiLength(int n) {
  return 3 + (n != 1 ? digits(n) : 0);
}
void appendCsi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) appendNumber(out, n);
  out += final;
}

}  // namespace

// A cursor move of up to three steps, known by its length before it is
// written.
struct Rasterizer::Move {
  enum class Step : std::uint8_t { None, CarriageReturn, LineFeed, Csi, Position };
  struct Part {
    Step step = Step::None;
    int n = 0, m = 0;  // the parameter (for a position, the row and the column)
    char final = 0;
  };
  Part parts[3];
  int length = 0;

  static Move one(Part p, int length) { return {{p}, length}; }
  static Move carriageReturn() { return one({Step::CarriageReturn}, 1); }
  static Move csi(int n, char final) { return one({Step::Csi, n, 0, final}, csiLength(n)); }
  // CUP, its parameters left out where they are 1.
  static Move position(int x, int y) {
    const int length = x == 0 && y == 0 ? 3 : 3 + digits(y + 1) + (x != 0 ? 1 + digits(x + 1) : 0);
    return one({Step::Position, y + 1, x + 1}, length);
  }
  // Along the row, from column `from` to `x`.
  static Move across(int from, int x) {
    if (x == from) return {};
    if (x == 0) return carriageReturn();
    Move best = x > from ? csi(x - from, 'C') : csi(from - x, 'D');
    best = shorter(best, then(carriageReturn(), csi(x, 'C')));
    return shorter(best, csi(x + 1, 'G'));
  }
  // A line feed moves one row down and keeps the column (no output
  // processing in raw mode); it never runs at the last row, where it
  // would scroll.
  static Move upOrDown(int from, int y) {
    if (y == from + 1) return one({Step::LineFeed}, 1);
    return y > from ? csi(y - from, 'B') : csi(from - y, 'A');
  }
  // `a`, a single step, then `b`.
  static Move then(const Move& a, const Move& b) {
    if (a.length == 0) return b;
    return {{a.parts[0], b.parts[0], b.parts[1]}, a.length + b.length};
  }
  static Move shorter(const Move& a, const Move& b) { return b.length < a.length ? b : a; }

  void append(std::string& out) const {
    for (const Part& p : parts) {
      switch (p.step) {
        case Step::None:
          break;
        case Step::CarriageReturn:
          out += '\r';
          break;
        case Step::LineFeed:
          out += '\n';
          break;
        case Step::Csi:
          appendCsi(out, p.n, p.final);
          break;
        case Step::Position:
          out += "\x1b[";
          if (p.n != 1 || p.m != 1) {
            appendNumber(out, p.n);
            if (p.m != 1) {
              out += ';';
              appendNumber(out, p.m);
            }
          }
          out += 'H';
          break;
      }
    }
  }
};

namespace {

bool rowBlank(const Cell* cells, int from, int to) {
  for (int x = from; x < to; ++x)
    if (!cells[x].blank()) return false;
  return true;
}

}  // namespace

void Rasterizer::render(const Canvas& next, std::string& out) {
  if (write(next, out)) {
    front_ = next;
  } else {
    // Only the rows written or moved by a scroll are copied into the
    // remembered grid; the others already hold what the frame has.
    for (int y = 0; y < next.height(); ++y) {
      const auto i = static_cast<std::size_t>(y);
      if (changedRows_[i] || shownRows_[i] != front_.row(y))
        std::copy(next.row(y), next.row(y) + next.width(), const_cast<Cell*>(front_.row(y)));
    }
  }
  finishFrame();
}

void Rasterizer::renderTaking(Canvas& next, std::string& out) {
  write(next, out);
  std::swap(front_, next);
  finishFrame();
}

bool Rasterizer::write(const Canvas& next, std::string& out) {
  const bool sizeChanged = next.width() != front_.width() || next.height() != front_.height();
  if (!trusted_ || sizeChanged) {
    repaint(next, out);
  } else {
    // Rows are compared as memory, once each: two different rows differ
    // within their first cells, so a comparison that fails costs next to
    // nothing.
    const int h = next.height();
    auto& changed = changedRows_;
    changed.resize(static_cast<std::size_t>(h));
    shownRows_.resize(static_cast<std::size_t>(h));
    int changedRows = 0;
    for (int y = 0; y < h; ++y) {
      const auto i = static_cast<std::size_t>(y);
      shownRows_[i] = front_.row(y);
      changed[i] = !rowsEqual(next.row(y), shownRows_[i], next.width());
      changedRows += changed[i];
    }
    // A scroll pays only when several rows changed; a highlight move changes
    // two, and the search for a shift is skipped.
    Scroll s;
    if (changedRows >= kRowsWorthAScroll && findScroll(next, s)) {
      applyScroll(s, out);
      // The rows that matched are known to be shown now; only the ones the
      // scroll uncovered are compared.
      for (int y = s.top; y <= s.bottom; ++y) {
        const auto i = static_cast<std::size_t>(y);
        changed[i] = (y < s.matchTop || y > s.matchBottom) &&
                     !rowsEqual(next.row(y), shownRows_[i], next.width());
      }
    }
    for (int y = 0; y < h; ++y) {
      const auto i = static_cast<std::size_t>(y);
      if (changed[i]) writeRow(next, y, shownRows_[i], out);
    }
  }
  if (wrapOff_) {
    out += "\x1b[?7h";
    wrapOff_ = false;
  }
  return !trusted_ || sizeChanged;
}

void Rasterizer::finishFrame() {
  front_.setTopRow(0);
  started_ = true;
  trusted_ = true;
}

void Rasterizer::repaint(const Canvas& next, std::string& out) {
  // The very first frame follows the erase of the start sequence; any other
  // repaint erases what the terminal may show, with plain colours.
  if (started_) {
    out += "\x1b[m\x1b[2J";
    pen_ = Pen{};
    penKnown_ = true;
    cursorKnown_ = false;
  }
  // Against one row of blanks, what every row of the erased screen is.
  const auto w = static_cast<std::size_t>(next.width());
  blankRow_.assign(w, Cell{});
  for (int y = 0; y < next.height(); ++y)
    if (std::memcmp(next.row(y), blankRow_.data(), sizeof(Cell) * w) != 0)
      writeRow(next, y, blankRow_.data(), out);
}

bool Rasterizer::rowsEqual(const Cell* a, const Cell* b, int width) {
  return std::memcmp(a, b, sizeof(Cell) * static_cast<std::size_t>(width)) == 0;
}

bool Rasterizer::findScroll(const Canvas& next, Scroll& s) {
  const int h = next.height();
  const int w = next.width();
  if (h < 3 || w == 0) return false;
  const auto& changed = changedRows_;

  // The longest band of rows that shows, k rows further up or down, what the
  // terminal already has, counting only rows that would otherwise be written
  // with something on them.
  int bestGain = 1;  // a scroll costs about what one short row does
  bool found = false;
  for (int k : {1, -1, 2, -2, 3, -3}) {
    if (std::abs(k) >= h - 1) continue;
    int runStart = -1, gain = 0;
    for (int y = 0; y <= h; ++y) {
      const int from = y + k;
      const bool match = y < h && from >= 0 && from < h && changed[static_cast<std::size_t>(y)] &&
                         rowsEqual(next.row(y), front_.row(from), w);
      if (match) {
        if (runStart < 0) runStart = y, gain = 0;
        if (!rowBlank(next.row(y), 0, w)) ++gain;
        continue;
      }
      if (runStart >= 0 && gain > bestGain && y - runStart >= 2) {
        bestGain = gain;
        found = true;
        s.by = k;
        s.top = k > 0 ? runStart : runStart + k;
        s.bottom = k > 0 ? y - 1 + k : y - 1;
        s.matchTop = runStart;
        s.matchBottom = y - 1;
      }
      runStart = -1;
    }
  }
  return found;
}

void Rasterizer::applyScroll(const Scroll& s, std::string& out) {
  plainPen(out);
  out += "\x1b[";
  appendNumber(out, s.top + 1);
  out += ';';
  appendNumber(out, s.bottom + 1);
  out += 'r';
  // Index at the bottom margin and reverse index at the top one: the way
  // every VT100-class terminal and the Linux console scroll a region (many of
  // them lack CSI S and CSI T). In raw mode a line feed is a plain index.
  out += "\x1b[";
  appendNumber(out, (s.by > 0 ? s.bottom : s.top) + 1);
  out += 'H';
  for (int i = 0; i < std::abs(s.by); ++i) out += s.by > 0 ? "\n" : "\x1bM";
  out += "\x1b[r";
  // Setting and resetting the region both home the cursor; rather than count
  // on it, the next write places the cursor afresh.
  cursorKnown_ = false;

  // The same move on what the screen shows, without moving the remembered
  // cells: each row of the region now shows the row it came from, the
  // uncovered ones blanks.
  const auto w = static_cast<std::size_t>(front_.width());
  if (blankRow_.size() != w) blankRow_.assign(w, Cell{});
  for (int y = s.top; y <= s.bottom; ++y) {
    const int from = y + s.by;
    shownRows_[static_cast<std::size_t>(y)] =
        from >= s.top && from <= s.bottom ? front_.row(from) : blankRow_.data();
  }
}

void Rasterizer::writeRow(const Canvas& next, int y, const Cell* was, std::string& out) {
  const int w = next.width();
  const Cell* now = next.row(y);

  changed_.assign(static_cast<std::size_t>(w), 0);
  for (int x = 0; x < w; ++x) {
    if (now[x] == was[x]) continue;
    changed_[static_cast<std::size_t>(x)] = 1;
    // Both halves of a wide character, before and after, are written
    // together, so that no half is ever left to the terminal's judgement.
    if ((now[x].continuation() || was[x].continuation()) && x > 0)
      changed_[static_cast<std::size_t>(x - 1)] = 1;
    if ((now[x].width == 2 || was[x].width == 2) && x + 1 < w)
      changed_[static_cast<std::size_t>(x + 1)] = 1;
  }
  // A changed cell left of a wide character may have been widened into its
  // lead; make sure every marked continuation has its lead marked too.
  for (int x = w - 1; x > 0; --x)
    if (changed_[static_cast<std::size_t>(x)] && now[x].continuation())
      changed_[static_cast<std::size_t>(x - 1)] = 1;

  // The blank tail: from `tail` on, the row is plain blanks.
  int tail = w;
  while (tail > 0 && now[tail - 1].blank()) --tail;
  const bool eraseTail = tail < w && !rowBlank(was, tail, w);
  const int writeEnd = eraseTail ? tail : w;

  int x = 0;
  while (x < writeEnd) {
    if (!changed_[static_cast<std::size_t>(x)]) {
      ++x;
      continue;
    }
    // The run of changes, taking in short gaps of unchanged cells.
    int end = x + 1;
    for (;;) {
      while (end < writeEnd && changed_[static_cast<std::size_t>(end)]) ++end;
      int gap = end;
      while (gap < writeEnd && !changed_[static_cast<std::size_t>(gap)] && gap - end < kRewriteGap)
        ++gap;
      if (gap == end || gap >= writeEnd || !changed_[static_cast<std::size_t>(gap)]) break;
      end = gap;
    }
    x = writeCells(next, y, x, end, writeEnd, out);
  }
  if (eraseTail) {
    moveTo(tail, y, out);
    plainPen(out);
    out += "\x1b[K";
  }
}

int Rasterizer::writeCells(const Canvas& next, int y, int from, int to, int limit,
                           std::string& out) {
  const int w = next.width();
  const Cell* now = next.row(y);
  if (now[from].continuation() && from > 0) --from;
  moveTo(from, y, out);
  int x = from;
  while (x < to) {
    const Cell& c = now[x];
    if (c.continuation()) {  // a lost half: never happens with a consistent canvas
      ++x;
      continue;
    }
    // After a cell that terminals advance past by different amounts, the
    // cursor is put where this cell starts on every one of them.
    if (!cursorKnown_) moveTo(x, y, out);
    const bool reachesEdge = x + std::max(c.width, c.advance) >= w;
    if (reachesEdge && !wrapOff_) {
      out += "\x1b[?7l";
      wrapOff_ = true;
    }
    // Most cells share the pen of the cell before them.
    if (!penKnown_ || !(c.pen == pen_)) setPen(c.pen, out);
    if (c.advanceDiffers()) {
      if (c.advance < c.width) {
        // A terminal that advances less does not draw over the rest of the
        // cell's columns: blanks do, on every terminal, before the cluster.
        out.append(static_cast<std::size_t>(c.width), ' ');
        cursorKnown_ = false;
        moveTo(x, y, out);
      } else {
        // One that advances more draws over the cells after it, which are
        // written again.
        to = std::max(to, std::min(x + c.advance, limit));
      }
    }
    if (c.size == 1)
      out.push_back(c.bytes[0]);
    else
      out.append(c.bytes, c.size);
    x += c.width;
    cursorX_ = x;
    if (reachesEdge || c.advanceDiffers()) cursorKnown_ = false;
  }
  return x;
}

void Rasterizer::setPen(const Pen& pen, std::string& out) {
  if (penKnown_) {
    appendPenChange(out, pen_, pen);
  } else {
    // Whatever the terminal had before: start from a reset.
    out += "\x1b[m";
    appendPenChange(out, Pen{}, pen);
  }
  pen_ = pen;
  penKnown_ = true;
}

void Rasterizer::plainPen(std::string& out) {
  if (penKnown_ && pen_ == Pen{}) return;
  out += "\x1b[m";
  pen_ = Pen{};
  penKnown_ = true;
}

void Rasterizer::moveTo(int x, int y, std::string& out) {
  if (cursorKnown_ && cursorX_ == x && cursorY_ == y) return;

  // The shortest of the ways there is written; of two as short, the one
  // considered first. Only their lengths are worked out before that.
  Move best = Move::position(x, y);
  if (cursorKnown_) {
    if (y == cursorY_) {
      best = Move::shorter(best, Move::across(cursorX_, x));
    } else {
      const Move down = Move::upOrDown(cursorY_, y);
      best = Move::shorter(best, Move::then(down, Move::across(cursorX_, x)));
      // Carriage return first, then down.
      if (x == 0) best = Move::shorter(best, Move::then(Move::carriageReturn(), down));
    }
  }
  best.append(out);
  cursorX_ = x;
  cursorY_ = y;
  cursorKnown_ = true;
}

}  // namespace term
