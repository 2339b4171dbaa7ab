// The browser panel's header and footer and the code panel's title.

#include "render/panels.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "browser/panel_text.hpp"
#include "render/placed_text.hpp"
#include "term/screen/style.hpp"
#include "term/text/shown_text.hpp"

namespace render {
namespace {

constexpr const char* kTitle = "Available ujust recipes";

constexpr const char* kHelpBrowse = "← → Change Category | ↑ ↓ Navigate Recipes";
constexpr const char* kHelpSearch = "↑ ↓ Navigate Recipes";
constexpr const char* kKeys = "s: Toggle Search | c: Toggle Code | Enter: Select | Esc: Exit";
constexpr const char* kKeysFocused =
    "s: Toggle Search | c: Toggle Code | Enter: Select | Esc: Unfocus Search";

// The tab row's cells are written one after the other as one text: a cell of
// several lines continues the row on its last line, and its other lines start
// at the row's left edge. Follows where the next cell starts and where each
// row ends.
class TabRowPen {
 public:
  TabRowPen(term::Canvas& c, int left, int top)
      : c_(c), left_(left), top_(top), x_(left), y_(top) {}

  // `wrapped`: the cell's lines, joined by LF.
  void cell(const term::Style& style, std::string_view wrapped, const term::Pen& pen,
            const term::Pen& spaces) {
    int line = 0;
    for (std::size_t start = 0;; ++line) {
      const std::size_t nl = wrapped.find('\n', start);
      const std::string_view part =
          wrapped.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
      term::Line l;
      l.add(part, pen, spaces);
      const int x = line == 0 ? x_ : left_;
      l.draw(c_, x + term::placeBefore(style.width, l.cells(), style.alignHorizontal), y_ + line);
      end(y_ + line, x + std::max(style.width, l.cells()));
      if (nl == std::string_view::npos) break;
      start = nl + 1;
    }
    if (line == 0) {
      x_ += style.width;
    } else {
      y_ += line;
      x_ = left_ + style.width;
    }
  }

  int rows() const { return y_ - top_ + 1; }
  // Cells of the widest row.
  int widest() const {
    int w = 0;
    for (int e : ends_) w = std::max(w, e - left_);
    return w;
  }

 private:
  void end(int y, int x) {
    const auto r = static_cast<std::size_t>(y - top_);
    if (ends_.size() <= r) ends_.resize(r + 1, left_);
    ends_[r] = std::max(ends_[r], x);
  }

  term::Canvas& c_;
  int left_, top_, x_, y_;
  std::vector<int> ends_;
};

int drawTabRow(const browser::model& m, const Palette& p, term::Canvas& c, int x, int y) {
  const bool underlined = m.colors.colour();
  TabRowPen pen(c, x + 1, y);
  // Both arrows are drawn even without a neighbour, so the clickable cells
  // never move.
  pen.cell(p.arrowCell, "← ", {}, {});
  pen.cell(p.neighbourCell,
           browser::tabCellText(browser::categoryAt(m, m.currentTab - 1), browser::kNeighbourCells,
                                false),
           {}, {});
  pen.cell(
      p.activeCell,
      browser::tabCellText(browser::categoryAt(m, m.currentTab), browser::kActiveCells, underlined),
      p.activeTab, p.activeTabSpaces);
  pen.cell(p.neighbourCell,
           browser::tabCellText(browser::categoryAt(m, m.currentTab + 1), browser::kNeighbourCells,
                                false),
           {}, {});
  pen.cell(p.arrowCell, " →", {}, {});
  p.sideBorders.drawBorder(c, x, y, pen.widest(), pen.rows());
  return pen.rows();
}

int drawSearchRow(const browser::model& m, const Palette& p, term::Canvas& c, int x, int y) {
  const int end = m.textInput.draw(c, x + 1, y, m.colors.colour());
  p.sideBorders.drawBorder(c, x, y, end - (x + 1), 1);
  return 1;
}

int drawHelpLine(const browser::model& m, const Palette& p, term::Canvas& c, int x, int y,
                 std::string_view text) {
  const PlacedText placed(browser::wrap(text, browser::helpTextBytes(m)), browser::helpTextBytes(m),
                          0.5, p.help);
  return p.sideBorders.draw(c, x, y, placed.lines()).height;
}

}  // namespace

void drawDivider(const browser::model& m, term::Canvas& c, int x, int y) {
  const int cells = static_cast<int>(m.width);
  c.fill(x, y, 1, {}, "├");
  c.fill(x + 1, y, cells - 2, {}, "─");
  if (cells >= 2) c.fill(x + cells - 1, y, 1, {}, "┤");
}

int drawTitleRow(const browser::model& m, const Palette& p, term::Canvas& c, int x, int y,
                 std::string_view title) {
  std::string shown;
  if (!term::shownAsIs(title)) shown = term::shownText(title);
  const term::Line line(shown.empty() ? title : std::string_view(shown), p.title);
  // The box, one cell in; the rule and the corners on its middle row.
  const int box = p.titleBox.draw(c, x + 1, y, {&line, 1}).width;
  const int rule = std::max(0, static_cast<int>(m.width) - box - 2);
  c.fill(x, y + 1, 1, {}, "┌");
  c.fill(x, y + 2, 1, {}, "│");
  c.fill(x + 1 + box, y + 1, rule, {}, "─");
  c.fill(x + 1 + box + rule, y + 1, 1, {}, "┐");
  c.fill(x + 1 + box + rule, y + 2, 1, {}, "│");
  return browser::kTitleRows;
}

int drawHeader(const browser::model& m, const Palette& p, term::Canvas& c, int x, int y) {
  const bool focused = m.showSearch && m.textInput.focused;
  int row = y + drawTitleRow(m, p, c, x, y, kTitle);
  row += m.showSearch ? drawSearchRow(m, p, c, x, row) : drawTabRow(m, p, c, x, row);
  drawDivider(m, c, x, row++);
  row += drawHelpLine(m, p, c, x, row, m.showSearch ? kHelpSearch : kHelpBrowse);
  row += drawHelpLine(m, p, c, x, row, focused ? kKeysFocused : kKeys);
  drawDivider(m, c, x, row++);
  return row - y;
}

int drawFooter(const browser::model& m, const Palette& p, term::Canvas& c, int x, int y) {
  const int limit = browser::footerTextBytes(m);
  const browser::FooterTop top = browser::footerTop(m);
  const browser::recipe* r = browser::highlightedRecipe(m);

  std::vector<term::Line> lines;
  lines.reserve(static_cast<std::size_t>(top.lineCount()) + 8);
  // "Selected:" and the name, each line placed in the text's width as one
  // block. The name's reset ends the footer's colour too: what follows the
  // name on its line is blank.
  int widest = 0;
  for (int l = 0; l < top.lineCount(); ++l) widest = std::max(widest, top.lineCells(l));
  const bool pad = limit - widest >= 1;
  const std::size_t lastWord = top.words.size() - 1;
  for (int l = 0; l < top.lineCount(); ++l) {
    term::Line line;
    std::size_t last = 0;
    bool any = false;
    for (std::size_t i = 0; i < top.words.size(); ++i) {
      if (top.lines[i] != l) continue;
      // The space before the name is the label's; spaces inside it are the name's.
      if (any) line.add(" ", i > 1 ? p.selectedName : p.footerText);
      any = true;
      line.add(top.words[i].text, i > 0 ? p.selectedName : p.footerText);
      last = i;
    }
    const term::Pen filling = last == 0          ? p.footerText
                              : last == lastWord ? term::Pen{}
                                                 : p.selectedName;
    if (pad) line.blanks(limit - line.cells(), filling);
    lines.push_back(line);
  }
  lines.emplace_back();  // the empty line between name and description
  std::optional<PlacedText> placed;
  if (r && !r->description.empty()) {
    placed.emplace(browser::wrap(r->description, limit), limit, 0.0, p.footerText);
    for (const term::Line& line : placed->lines()) lines.push_back(line);
  } else {
    lines.emplace_back();
  }

  drawDivider(m, c, x, y);
  return 1 + p.footerBox.draw(c, x, y + 1, lines).height;
}

int drawCodeHeader(const browser::model& m, const Palette& p, term::Canvas& c, int x, int y) {
  const browser::recipe* r = browser::highlightedRecipe(m);
  const std::string name = r ? std::string(r->name) : std::string();
  return drawTitleRow(m, p, c, x, y, m.dualView ? name : "← " + name);
}

}  // namespace render
