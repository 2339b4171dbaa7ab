#pragma once
// Small catalogues, models sized as the window-size handling sizes them, and
// golden files for the render tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "browser/model.hpp"
#include "catalogue/loader.hpp"
#include "render/layout.hpp"
#include "render/palette.hpp"
#include "render/screen.hpp"
#include "render/view.hpp"
#include "term/screen/canvas.hpp"
#include "term/text/width.hpp"
#include "term/widgets/viewport.hpp"
#include "tests/fixtures/catalogue.hpp"
#include "tests/fixtures/vterm_screen.hpp"

namespace render_test {

using catalogue::recipe;

using fixtures::CategoryFixture;
using fixtures::makeCatalogue;
using fixtures::RecipeFixture;

// Three categories; "General" in the middle holds four recipes.
inline catalogue::Catalogue smallCatalogue() {
  return makeCatalogue({
      {"Apps", {{"install-flatpaks", "Install the default flatpaks", 0}}},
      {"General",
       {{"update", "Update the system, flatpaks and containers", 0},
        {"changelogs", "Show the changelogs of the current image", 0},
        {"clean-system", "", 0},
        {"toggle-updates", "Turn automatic updates on or off", 0}}},
      {"System", {{"enroll-secure-boot-key", "Enroll the secure boot key", 0}}},
  });
}

// One category of n recipes named recipe-00000, recipe-00001, ...
inline catalogue::Catalogue numberedCatalogue(int n, const std::string& category = "General") {
  std::vector<fixtures::RecipeFixture> rs;
  rs.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::string num = std::to_string(i);
    rs.push_back({"recipe-" + std::string(5 - std::min<std::size_t>(5, num.size()), '0') + num,
                  "Recipe number " + num, 0});
  }
  return makeCatalogue({{category, std::move(rs)}});
}

// A list of `rows` recipes named recipe-N, some of them made as wide as given.
struct ListCase {
  const char* label;
  int w, h;
  int rows;
  int offset;
  int selected;
  std::map<int, int> wideRows;  // row index -> name length
};

inline catalogue::Catalogue listOf(const ListCase& c) {
  std::vector<RecipeFixture> rs;
  for (int i = 0; i < c.rows; ++i) {
    const auto wide = c.wideRows.find(i);
    std::string name = "recipe-" + std::to_string(i);
    if (wide != c.wideRows.end())
      name += std::string(static_cast<std::size_t>(wide->second) - name.size(), 'w');
    rs.push_back({name, "", 0});
  }
  return makeCatalogue({{"General", rs}});
}

// The two terminals the frames are checked on.
inline constexpr term::ColorFacts kNoColour{term::ColorProfile::NoColor, true};
inline constexpr term::ColorFacts kAnsi256Dark{term::ColorProfile::Ansi256, true};

// The model on a terminal with `colors`, as the first window-size message of
// W x H leaves it.
inline browser::model sizedModel(const catalogue::Catalogue& cat, int w, int h,
                                 term::ColorFacts colors = kNoColour) {
  browser::model m = browser::initialModelFrom(cat);
  m.colors = colors;
  return m.Update(term::WindowSizeMsg{w, h}).first;
}

// The same state drawn for a terminal with other colour facts.
inline browser::model withColours(browser::model m, term::ColorFacts colors) {
  m.colors = colors;
  return m;
}

// The pen as SGR, spelt out by the tests themselves: a reset, then every
// attribute and colour the pen has.
inline std::string sgrOf(const term::Pen& pen) {
  std::string out = "\x1b[0";
  const std::pair<std::uint8_t, const char*> attrs[] = {
      {term::kBold, ";1"},  {term::kDim, ";2"},     {term::kItalic, ";3"}, {term::kUnderline, ";4"},
      {term::kBlink, ";5"}, {term::kReverse, ";7"}, {term::kStrike, ";9"}};
  for (const auto& [bit, code] : attrs)
    if (pen.attrs & bit) out += code;
  const auto colour = [&out](const term::Color& c, int base) {
    if (c.kind == term::Color::Kind::Index)
      out += ";" + std::to_string(base) + ";5;" + std::to_string(c.r);
    if (c.kind == term::Color::Kind::Rgb)
      out += ";" + std::to_string(base) + ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) +
             ";" + std::to_string(c.b);
  };
  colour(pen.fg, 38);
  colour(pen.bg, 48);
  return out + "m";
}

// Cells as text: each row's characters with the SGR sequences that set their
// pens, reset at the end of the row.
inline std::string encodeRows(const term::Canvas& c, int first, int rows, int left, int width) {
  std::string out;
  for (int y = first; y < first + rows && y < c.height(); ++y) {
    if (y > first) out += '\n';
    term::Pen pen;
    for (int x = left; x < std::min(left + width, c.width()); ++x) {
      const term::Cell& cell = c.at(x, y);
      if (cell.continuation()) continue;
      if (!(cell.pen == pen)) out += sgrOf(pen = cell.pen);
      out += cell.grapheme();
    }
    if (!(pen == term::Pen{})) out += "\x1b[0m";
  }
  return out;
}
inline std::string encodeRows(const term::Canvas& c, int first, int rows, int width) {
  return encodeRows(c, first, rows, 0, width);
}

// The model drawn into a canvas as large as the frame (or W x H).
inline term::Canvas frame(const browser::model& m, int w = 0, int h = 0) {
  term::Canvas canvas(w, h);
  render::draw(m, render::makePalette(m.colors), canvas);
  return canvas;
}

// The frame as text, one line per row of the frame.
inline std::string View(const browser::model& m) {
  const term::Canvas c = frame(m);
  return encodeRows(c, 0, c.height(), c.width());
}

// One part of the frame, as text: the cells of the box the layout gives it,
// from a canvas wide enough for the widest part.
inline std::string piece(const browser::model& m,
                         std::optional<render::Box> render::Layout::*part) {
  const render::Layout l = render::layout(m);
  const std::optional<render::Box> box = l.*part;
  if (!box) return {};
  const term::Canvas c = frame(m, std::max(l.cells, 400), l.rows);
  return encodeRows(c, box->y, box->height, box->x, box->width);
}

inline std::string headerView(const browser::model& m) {
  return piece(m, &render::Layout::header);
}
inline std::string footerView(const browser::model& m) {
  return piece(m, &render::Layout::footer);
}
inline std::string listView(const browser::model& m) {
  return piece(m, &render::Layout::list);
}
// The code panel's title, shown or not: as it stands when the panel opens.
inline std::string codeHeaderView(browser::model m) {
  m.showCode = true;
  return piece(m, &render::Layout::codeTitle);
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// Drops the SGR sequences, leaving the characters as they appear on screen.
inline std::string plain(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      while (i < text.size() && (text[i] == ';' || (text[i] >= '0' && text[i] <= '9'))) ++i;
      ++i;  // the final byte
    } else {
      out += text[i++];
    }
  }
  return out;
}

inline std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The zone of the frame drawn from `m` by its old id ("leftTab", "recipe3",
// ...), as start column, start row, end column, end row.
inline std::optional<std::vector<int>> zoneRect(const browser::model& m, const std::string& id) {
  const render::Layout l = render::layout(m);
  std::optional<render::Zone> z;
  if (id == "leftTab") z = l.leftTab;
  if (id == "rightTab") z = l.rightTab;
  if (id == "textInput") z = l.textInput;
  if (id == "mainViewport") z = l.mainViewport;
  if (id == "backButton") z = l.backButton;
  if (id == "codeViewport") z = l.codeViewport;
  if (id.rfind("recipe", 0) == 0) z = l.recipeZone(std::stoll(id.substr(6)));
  if (!z) return std::nullopt;
  return std::vector<int>{z->startX, z->startY, z->endX, z->endY};
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::string goldenPath(const std::string& name) {
  const char* src = std::getenv("TOVREL_SOURCE_DIR");
  return std::string(src ? src : ".") + "/tests/render/golden/" + name;
}

// With TOVREL_UPDATE_GOLDEN=1 a golden check writes the file instead of
// comparing; returns whether it did.
inline bool rewroteGolden(const std::string& path, const std::string& text) {
  const char* update = std::getenv("TOVREL_UPDATE_GOLDEN");
  if (!update || std::string(update) != "1") return false;
  std::ofstream(path, std::ios::binary) << text;
  return true;
}

// What a terminal shows of text with SGR, from its top-left cell: libvterm's
// cells, not the program's own reading of the sequences.
inline term::Canvas cellsOf(const std::string& text) {
  const int rows = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  fixtures::VtermScreen screen(320, rows);
  screen.feed(bytes);
  return screen.canvas();
}

// Compares the cells text shows with those of tests/render/golden/<name>, both
// as libvterm shows them, so that how the sequences are spelt does not matter;
// TOVREL_UPDATE_GOLDEN=1 rewrites the file instead (check the new file by eye before committing
// it).
inline void expectGolden(const std::string& name, const std::string& text) {
  const std::string path = goldenPath(name);
  if (rewroteGolden(path, text)) return;
  ASSERT_TRUE(std::ifstream(path).good()) << "missing golden file " << path;
  const term::Canvas want = cellsOf(readFile(path));
  const term::Canvas got = cellsOf(text);
  ASSERT_EQ(got.height(), want.height()) << "golden " << name << "\n" << text;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      if (!(got.at(x, y) == want.at(x, y))) {
        ADD_FAILURE() << "golden " << name << ": cell " << x << "," << y << " differs: got '"
                      << got.at(x, y).grapheme() << "' want '" << want.at(x, y).grapheme() << "'\n"
                      << text;
        return;
      }
}

// The pens of the cells where `needle` is first shown by `text` (one pen per
// cell of it), or nothing when it is not shown.
inline std::vector<term::Pen> pensOf(const std::string& text, const std::string& needle) {
  const term::Canvas c = cellsOf(text);
  for (int y = 0; y < c.height(); ++y) {
    std::string row;
    std::vector<int> columnAt;  // byte of the row -> its column
    for (int x = 0; x < c.width(); ++x) {
      if (c.at(x, y).continuation()) continue;
      for (char b : c.at(x, y).grapheme()) {
        row += b;
        columnAt.push_back(x);
      }
    }
    const auto at = row.find(needle);
    if (at == std::string::npos) continue;
    std::vector<term::Pen> pens;
    int last = -1;
    for (std::size_t i = at; i < at + needle.size(); ++i)
      if (columnAt[i] != last) pens.push_back(c.at(last = columnAt[i], y).pen);
    return pens;
  }
  return {};
}

// Whether every cell of `needle` where `text` shows it is drawn with `pen`.
inline bool shownWith(const std::string& text, const std::string& needle, const term::Pen& pen) {
  const auto pens = pensOf(text, needle);
  if (pens.empty()) return false;
  for (const auto& p : pens)
    if (!(p == pen)) return false;
  return true;
}

// Compares bytes with tests/render/golden/<name> exactly (see expectGolden).
inline void expectGoldenBytes(const std::string& name, const std::string& text) {
  const std::string path = goldenPath(name);
  if (rewroteGolden(path, text)) return;
  ASSERT_TRUE(std::ifstream(path).good()) << "missing golden file " << path;
  EXPECT_EQ(readFile(path), text) << "golden " << name;
}

}  // namespace render_test
