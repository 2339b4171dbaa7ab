/*
 * Draws a Grid as an SVG picture, with each cell at a fixed place on a raster of 8.4 by 18 units
 * inside a padding of 8. toSvg() goes row by row and lays down three layers in paint order:
 * rectangles for backgrounds, paths for box-drawing characters, then text. Each layer walks the
 * row on its own and joins neighbouring cells where it can. boxArms() decides between the last two
 * layers: a character it knows becomes strokes, and others are left to the text.
 */
#include "docs/screenshot/svg.hpp"

#include <cstdio>
#include <map>
#include <optional>

namespace screenshot {

namespace {

// One cell: 8.4 x 18 units at a 14-unit font (a monospace advance is 0.6 em).
constexpr double kCellWidth = 8.4;
constexpr double kCellHeight = 18;
constexpr double kFontSize = 14;
constexpr double kBaseline = 13.5;  // from the top of the cell
constexpr double kPadding = 8;

// Gives one decimal and drops a trailing .0: 8.4 stays "8.4" and 18 gives "18".
std::string num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  std::string text = buffer;
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text;
}

std::string hex(Rgb c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

// Enough for text between tags, not for attribute values, since quotes pass unchanged. Going byte
// by byte is fine for UTF-8: no byte of a multi-byte character equals an ASCII one.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The arms of a box-drawing character (light and rounded lines, as the
// program's borders use): left, right, up, down. Other characters are text.
struct Arms {
  bool left, right, up, down;
};

std::optional<Arms> boxArms(const std::string& text) {
  struct Entry {
    const char* ch;
    Arms arms;
  };
  static const Entry entries[] = {
      {"─", {true, true, false, false}}, {"│", {false, false, true, true}},
      {"┌", {false, true, false, true}}, {"╭", {false, true, false, true}},
      {"┐", {true, false, false, true}}, {"╮", {true, false, false, true}},
      {"└", {false, true, true, false}}, {"╰", {false, true, true, false}},
      {"┘", {true, false, true, false}}, {"╯", {true, false, true, false}},
      {"├", {false, true, true, true}},  {"┤", {true, false, true, true}},
      {"┬", {true, true, false, true}},  {"┴", {true, true, true, false}},
      {"┼", {true, true, true, true}},
  };
  // The whole cell has to match, so a line character with a combining mark counts as text.
  for (const auto& e : entries) {
    if (text == e.ch) return e.arms;
  }
  return std::nullopt;
}

// The background is left out: it is drawn separately, so a run of text may cross from one to
// another.
bool samePen(const Cell& a, const Cell& b) {
  return a.fg == b.fg && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline;
}

}  // namespace

std::string toSvg(const Grid& grid) {
  // A screen of 80 by 24 cells gives 80 * 8.4 + 16 = 688 by 24 * 18 + 16 = 448.
  const double width = grid.cols * kCellWidth + 2 * kPadding;
  const double height = grid.rows * kCellHeight + 2 * kPadding;
  std::string out;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"" +
         num(height) + "\" viewBox=\"0 0 " + num(width) + " " + num(height) + "\">\n";
  out +=
      "<style>text{font-family:'DejaVu Sans Mono','Menlo','Consolas','Liberation Mono',"
      "monospace;font-size:" +
      num(kFontSize) +
      "px;white-space:pre}.b{font-weight:bold}.i{font-style:italic}"
      ".u{text-decoration:underline}</style>\n";
  out += "<rect width=\"100%\" height=\"100%\" rx=\"6\" fill=\"" + hex(grid.defaultBg) + "\"/>\n";

  for (int y = 0; y < grid.rows; ++y) {
    const double top = kPadding + y * kCellHeight;
    // Backgrounds other than the terminal's own.
    for (int x = 0; x < grid.cols;) {
      const Rgb bg = grid.at(x, y).bg;
      // Columns 10 to 14 in one colour make end 15: one rectangle at x 92, 42 wide.
      int end = x + 1;
      while (end < grid.cols && grid.at(end, y).bg == bg) ++end;
      if (!(bg == grid.defaultBg)) {
        out += "<rect x=\"" + num(kPadding + x * kCellWidth) + "\" y=\"" + num(top) +
               "\" width=\"" + num((end - x) * kCellWidth) + "\" height=\"" + num(kCellHeight) +
               "\" fill=\"" + hex(bg) + "\"/>\n";
      }
      x = end;
    }
    // Box-drawing characters as lines from the cell's middle: one path per
    // colour and row, the horizontal strokes of neighbours joined into one.
    std::map<std::string, std::string> strokes;  // colour -> path data
    std::optional<double> lineStart;
    double lineEnd = 0;
    std::string lineColor;
    const auto endLine = [&] {
      if (lineStart) {
        strokes[lineColor] +=
            "M" + num(*lineStart) + " " + num(top + kCellHeight / 2) + "H" + num(lineEnd);
      }
      lineStart.reset();
    };
    for (int x = 0; x < grid.cols; ++x) {
      const Cell& cell = grid.at(x, y);
      const auto arms = boxArms(cell.text);
      const std::string color = hex(cell.fg);
      const double left = kPadding + x * kCellWidth;
      const double cx = left + kCellWidth / 2;
      // The open stroke is written out before lineColor changes below, as endLine() files it under
      // that colour. A missing left arm ends it too: in ┐┌ the space between the two middles stays
      // empty.
      if (!arms || !(arms->left || arms->right) || color != lineColor || !arms->left) endLine();
      if (!arms) continue;
      if (arms->left || arms->right) {
        // For ┌──┐ in columns 0 to 3 of row 0 the stroke starts in the middle of the first cell
        // and ends in the middle of the last: M12.2 17H37.4.
        if (!lineStart) lineStart = arms->left ? left : cx;
        lineColor = color;
        lineEnd = arms->right ? left + kCellWidth : cx;
        if (!arms->right) endLine();
      }
      // Vertical strokes are drawn cell by cell; │ spans the full height, so it meets the one in
      // the next row.
      if (arms->up || arms->down) {
        strokes[color] += "M" + num(cx) + " " + num(arms->up ? top : top + kCellHeight / 2) + "V" +
                          num(arms->down ? top + kCellHeight : top + kCellHeight / 2);
      }
    }
    endLine();
    for (const auto& [color, d] : strokes) {
      out +=
          "<path d=\"" + d + "\" stroke=\"" + color + "\" stroke-width=\"1.2\" fill=\"none\"/>\n";
    }
    // Text, one element per run of one pen; box characters and blanks end a run.
    for (int x = 0; x < grid.cols;) {
      const Cell& first = grid.at(x, y);
      if (first.width == 0 || first.text == " " || boxArms(first.text)) {
        ++x;
        continue;
      }
      int end = x;
      std::string text;
      // The first cell passes the tests below, so end moves past x and the outer loop advances.
      // The right half of a wide character adds no text but counts as a column.
      while (end < grid.cols) {
        const Cell& c = grid.at(end, y);
        if (boxArms(c.text) || !samePen(c, first)) break;
        // Two blanks in a row end the run, so that columns set apart stay where
        // the program put them.
        if (c.text == " " && end + 1 < grid.cols && grid.at(end + 1, y).text == " ") break;
        text += c.text;
        ++end;
      }
      // A single blank before a box character or a change of pen is still in the text. It is one
      // byte and one cell, so text and end shrink together.
      while (!text.empty() && text.back() == ' ') {
        text.pop_back();
        --end;
      }
      std::string classes;
      if (first.bold) classes += " b";
      if (first.italic) classes += " i";
      if (first.underline) classes += " u";
      // textLength holds the run to its cells even in a font of another width: five cells take 42
      // units.
      out += "<text x=\"" + num(kPadding + x * kCellWidth) + "\" y=\"" + num(top + kBaseline) +
             "\" textLength=\"" + num((end - x) * kCellWidth) +
             "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + hex(first.fg) + "\"" +
             (classes.empty() ? "" : " class=\"" + classes.substr(1) + "\"") + ">" + escaped(text) +
             "</text>\n";
      x = end;
    }
  }
  out += "</svg>\n";
  return out;
}

}  // namespace screenshot
