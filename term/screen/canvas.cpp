#include "term/screen/canvas.hpp"

#include <algorithm>
#include <cstring>

#include "term/text/grapheme.hpp"
#include "term/text/utf8.hpp"

namespace term {
namespace {

// The white space a spacing pen applies to: the Unicode space characters and
// the ASCII controls that space text.
bool isWhiteSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == 0x85 || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

constexpr Cell kBlank{};

// Blanks every cell of a `width`-wide grid: the first row cell by cell, the
// others copied from it, a row at a time in the widest moves the processor has.
void blankAll(std::vector<Cell>& cells, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (w == 0 || cells.empty()) return;
  std::fill(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(w), kBlank);
  for (std::size_t at = w; at < cells.size(); at += w)
    std::memcpy(static_cast<void*>(cells.data() + at), cells.data(), w * sizeof(Cell));
}

}  // namespace

void Canvas::resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  cells_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  blankAll(cells_, width_);
  topRow_ = 0;
}

void Canvas::clear() {
  blankAll(cells_, width_);
  topRow_ = 0;
}

// Overwriting half of a wide character leaves the other half meaningless: it
// becomes a blank.
void Canvas::unsplit(int x, int r) {
  Cell& c = cells_[index(x, r)];
  if (c.continuation() && x > 0) {
    cells_[index(x - 1, r)] = Cell{};
  } else if (c.width == 2 && x + 1 < width_) {
    cells_[index(x + 1, r)] = Cell{};
  }
}

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The cell showing `cluster` `cells` wide, where a terminal that adds up code
// points advances `advance` columns; a cluster longer than a cell holds is cut
// to its longest sound prefix and measured again.
Cell makeCell(std::string_view cluster, int cells, int advance, const Pen& pen) {
  if (cluster.size() > Cell::kCapacity) {
    cluster = cluster.substr(0, graphemePrefix(cluster, Cell::kCapacity));
    advance = measureGrapheme(cluster).codePointWidth;
  }
  Cell c;
  c.bytes[0] = 0;  // the rest is zero already
  // Clusters are a few bytes: a loop the compiler keeps inline costs less
  // than a call to memcpy, which a frame would make for every cell.
  for (std::size_t i = 0; i < cluster.size(); ++i) c.bytes[i] = cluster[i];
  c.size = static_cast<std::uint8_t>(cluster.size());
  c.width = static_cast<std::uint8_t>(cells);
  c.advance = static_cast<std::uint8_t>(std::clamp(advance, 0, 255));
  c.pen = pen;
  return c;
}

}  // namespace

bool Canvas::put(int x, int y, std::string_view cluster, int cells, const Pen& pen) {
  // One byte is ASCII, which every terminal advances as this program does.
  const int advance = cluster.size() <= 1 ? cells : measureGrapheme(cluster).codePointWidth;
  return putCell(x, y, cluster, cells, advance, pen);
}

bool Canvas::put(int x, int y, std::string_view cluster, const Grapheme& g, const Pen& pen) {
  if (!g.valid) cluster = kReplacement;
  return putCell(x, y, cluster, g.width, g.codePointWidth, pen);
}

bool Canvas::putCell(int x, int y, std::string_view cluster, int cells, int advance,
                     const Pen& pen) {
  const int r = screenRow(y);
  if (cells < 1 || cells > 2 || x < 0 || x + cells > width_) return false;
  if (r < 0) return true;  // above the screen: drawn, just not shown
  Cell* row = cells_.data() + index(0, r);
  for (int i = 0; i < cells; ++i) {
    if (row[x + i].width != 1) unsplit(x + i, r);
  }
  row[x] = makeCell(cluster, cells, advance, pen);
  if (cells == 2) {
    Cell& rest = row[x + 1];
    std::memset(rest.bytes, 0, Cell::kCapacity);
    rest.size = 0;
    rest.width = 0;
    rest.advance = 0;
    rest.pen = pen;
  }
  return true;
}

namespace {

// How many bytes from `i` on, `room` at most, are each a cluster of one cell
// by themselves: printable ASCII followed by ASCII (or nothing); one followed
// by a byte that is not may be the start of a longer cluster.
std::size_t asciiCells(std::string_view text, std::size_t i, int room) {
  const std::size_t end = std::min(text.size(), i + static_cast<std::size_t>(std::max(room, 0)));
  std::size_t at = i;
  while (at < end) {
    const auto b = static_cast<unsigned char>(text[at]);
    if (b < 0x20 || b >= 0x7F) break;
    if (at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0x80) break;
    ++at;
  }
  return at - i;
}

}  // namespace

void Canvas::putAscii(int x, int r, std::string_view bytes, const Pen& pen, const Pen& spacePen) {
  // Each cell is one of these two with its byte put in.
  Cell inked = kBlank;
  inked.pen = pen;
  Cell spaced = kBlank;
  spaced.pen = spacePen;
  if (bytes.empty()) return;
  // A wide character wholly inside the run is overwritten whole; only one
  // across either end leaves a half behind.
  const int last = x + static_cast<int>(bytes.size()) - 1;
  unsplit(x, r);
  unsplit(last, r);
  Cell* cells = cells_.data() + index(x, r);
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    cells[k] = bytes[k] == ' ' ? spaced : inked;
    cells[k].bytes[0] = bytes[k];
  }
}

int Canvas::print(int x, int y, std::string_view text, const Pen& pen, const Pen& spacePen) {
  const bool twoPens = !(pen == spacePen);
  const int r = screenRow(y);
  for (std::size_t i = 0; i < text.size();) {
    // Printable ASCII, nearly all of what is drawn, is put a run at a time.
    if (const std::size_t n = asciiCells(text, i, x < 0 ? 0 : width_ - x)) {
      if (r >= 0) putAscii(x, r, text.substr(i, n), pen, spacePen);
      x += static_cast<int>(n);
      i += n;
      continue;
    }
    if (asciiCells(text, i, 1) == 1) break;  // a cell of ASCII that does not fit
    const Grapheme g = graphemeAt(text, i);
    const std::string_view cluster = text.substr(i, g.length);
    i += g.length;
    // A cluster of no width (a control character, a mark with nothing to sit
    // on, a lone joiner) has nothing to show.
    if (g.width == 0) continue;
    const bool space = twoPens && isWhiteSpace(decodeUtf8(cluster, 0).cp);
    if (!put(x, y, cluster, g, space ? spacePen : pen)) break;
    x += g.width;
  }
  return x;
}

void Canvas::fill(int x, int y, int n, const Pen& pen, std::string_view glyph) {
  const int r = screenRow(y);
  if (r < 0) return;
  const Cell cell = makeCell(glyph, 1, 1, pen);
  // Cells that do not fit are left out, as put() leaves them.
  const int from = std::max(x, 0);
  const int to = std::min(x + std::max(n, 0), width_);
  if (from >= to) return;
  // As for a run of ASCII, only wide characters across the ends leave a half.
  unsplit(from, r);
  unsplit(to - 1, r);
  std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(index(from, r)),
            cells_.begin() + static_cast<std::ptrdiff_t>(index(to, r)), cell);
}

}  // namespace term
