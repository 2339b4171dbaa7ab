#pragma once
// One cell of the screen: the grapheme cluster it shows, how many columns it
// takes and the pen it is drawn with. A wide cluster takes its cell and a
// continuation cell to its right.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace term {

// A colour as the terminal is told it: its default, a palette index or 24 bits.
struct Color {
  enum class Kind : std::uint8_t { Default, Index, Rgb };
  Kind kind = Kind::Default;
  std::uint8_t r = 0, g = 0, b = 0;  // the index lives in r

  static constexpr Color index(int i) { return {Kind::Index, static_cast<std::uint8_t>(i), 0, 0}; }
  static constexpr Color rgb(int red, int green, int blue) {
    return {Kind::Rgb, static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
            static_cast<std::uint8_t>(blue)};
  }
  bool isDefault() const { return kind == Kind::Default; }
  bool operator==(const Color&) const = default;
};

// Text attributes as bits, so that a pen compares in one step.
enum Attr : std::uint8_t {
  kBold = 1 << 0,
  kDim = 1 << 1,
  kItalic = 1 << 2,
  kUnderline = 1 << 3,
  kBlink = 1 << 4,
  kReverse = 1 << 5,
  kStrike = 1 << 6,
};

struct Pen {
  std::uint8_t attrs = 0;
  Color fg, bg;
  bool operator==(const Pen&) const = default;
};

struct Cell {
  // Room for one grapheme cluster: a character with a few combining marks, a
  // flag, a keycap, an emoji with a skin tone and a profession, a family of
  // three (18 bytes), and it makes a cell 32 bytes. Longer clusters (a family
  // of four, a subdivision flag, marks piled on) are cut to their longest
  // sound prefix (graphemePrefix), which keeps their width; a pool of long
  // clusters would make cells of two canvases no longer comparable as memory.
  static constexpr std::size_t kCapacity = 20;

  // Unused bytes are kept zero, so that cells (and whole rows) compare as
  // plain memory.
  char bytes[kCapacity] = {' '};
  std::uint8_t size = 1;   // bytes used; 0 for a continuation cell
  std::uint8_t width = 1;  // 1 or 2; 0 for a continuation cell
  // The columns a terminal that adds up the widths of the cluster's code
  // points advances for it (at most 255); where it is not `width`, terminals
  // disagree on where the cursor ends up after the cell.
  std::uint8_t advance = 1;
  Pen pen;

  std::string_view grapheme() const { return {bytes, size}; }
  bool continuation() const { return width == 0; }
  bool advanceDiffers() const { return advance != width; }
  // A space with nothing on it: what erasing leaves behind.
  bool blank() const { return size == 1 && bytes[0] == ' ' && pen == Pen{}; }

  bool operator==(const Cell& o) const { return std::memcmp(this, &o, sizeof(Cell)) == 0; }
};

// Rows are compared with memcmp: no padding may hide between the fields.
static_assert(sizeof(Cell) == Cell::kCapacity + 3 + 1 + 2 * sizeof(Color));
static_assert(sizeof(Color) == 4);

}  // namespace term
