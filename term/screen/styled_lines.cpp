/*
 * Splits outside text into lines of styled runs and keeps them compactly. readStyledText turns
 * tokens into runs and hands them over line by line; readStyledLines feeds these to a Builder,
 * which appends all text to one string and notes the offsets of line starts, pen changes and tab
 * spaces. StyledLines rebuilds a line's runs from those offsets when asked. Line feeds are not
 * stored: a line ends where the next one starts.
 */
#include "term/screen/styled_lines.hpp"

#include <algorithm>
#include <limits>

#include "term/screen/sgr.hpp"
#include "term/text/grapheme.hpp"
#include "term/text/outside_text.hpp"
#include "term/text/shown_text.hpp"

namespace term {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
// Offsets are held in 32 bits, so the text stops at the largest of them and the offset of its end
// still fits.
constexpr std::size_t kMaxBytes = std::numeric_limits<std::uint32_t>::max();

}  // namespace

int textWidth(std::string_view text) {
  int w = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Printable ASCII, nearly all of what is measured, is one byte of one cell.
    if (const auto b = static_cast<unsigned char>(text[i]); b >= 0x20 && b < 0x7F) {
      ++w;
      ++i;
      continue;
    }
    const Grapheme g = graphemeAt(text, i);
    w += g.width;
    i += g.length;
  }
  return w;
}

int runsWidth(std::span<const StyledRun> runs) {
  int w = 0;
  for (const StyledRun& r : runs) w += textWidth(r.text);
  return w;
}

// Opens a line only when none is open. add, endLine and finish all call it, so a line that got no
// runs still has its start noted.
void StyledLines::Builder::startLine() {
  if (lineOpen_) return;
  lineStarts_.push_back(static_cast<std::uint32_t>(text_.size()));
  lineOpen_ = true;
}

void StyledLines::Builder::reserve(std::size_t bytes, std::size_t lines) {
  text_.reserve(std::min(bytes, kMaxBytes));
  lineStarts_.reserve(lines);
}

void StyledLines::Builder::add(std::string_view text, const Pen& pen, bool afterSgr) {
  startLine();
  // A full text drops what follows, but the line was opened above, so later lines still count, as
  // empty ones.
  if (text_.size() >= kMaxBytes) return;
  const auto at = static_cast<std::uint32_t>(text_.size());
  // An SGR that left the pen as it was is noted too, or line() could not report afterSgr for the
  // run it starts.
  if (afterSgr || !(pen == pen_)) {
    // Changes at one offset have no text between them: the later pen wins and the SGR mark stays.
    // An empty run after an SGR in red, then "x" in blue, leave one change: blue, marked.
    if (!changes_.empty() && changes_.back().at == at) {
      changes_.back().pen = pen;
      changes_.back().sgr = changes_.back().sgr || afterSgr;
    } else {
      changes_.push_back({at, pen, afterSgr});
    }
    pen_ = pen;
  }
  appendExpandingTabs(text_, text.substr(0, kMaxBytes - text_.size()), [&](std::size_t start) {
    tabSpaces_.push_back(static_cast<std::uint32_t>(start));
  });
  if (text_.size() > kMaxBytes) {
    // The spaces of the last tab went past the end.
    text_.resize(kMaxBytes);
    // A tab whose spaces were cut is forgotten, so that widthWithoutTabs does not subtract cells
    // that are not there.
    while (!tabSpaces_.empty() && tabSpaces_.back() + kTabSpaces.size() > kMaxBytes)
      tabSpaces_.pop_back();
  }
}

void StyledLines::Builder::endLine() {
  startLine();
  // The size check keeps an empty line from taking a byte of the line before. With "a\r\r" ended,
  // one CR goes and "a\r" stays; an empty line ended next starts at 2, the text's size, and leaves
  // that CR alone.
  if (text_.size() > lineStarts_.back() && text_.back() == '\r') text_.pop_back();
  lineOpen_ = false;
}

StyledLines StyledLines::Builder::finish() {
  // A builder that was given nothing finishes as one empty line.
  startLine();
  StyledLines lines;
  // Held for as long as the text is shown: without room to grow.
  text_.shrink_to_fit();
  lineStarts_.shrink_to_fit();
  lines.text_ = std::move(text_);
  lines.lineStarts_ = std::move(lineStarts_);
  lines.changes_ = std::move(changes_);
  tabSpaces_.shrink_to_fit();
  lines.tabSpaces_ = std::move(tabSpaces_);
  // A change past the end of the text (after a CR that went) changes nothing.
  while (!lines.changes_.empty() && lines.changes_.back().at > lines.text_.size())
    lines.changes_.pop_back();
  *this = Builder{};
  return lines;
}

// i must be below size(); nothing checks it. The view points into this object's text and is good
// only as long as that is.
std::string_view StyledLines::text(std::size_t i) const {
  const std::size_t start = lineStarts_[i];
  const std::size_t end = i + 1 < lineStarts_.size() ? lineStarts_[i + 1] : text_.size();
  return std::string_view(text_).substr(start, end - start);
}

std::vector<std::size_t> StyledLines::tabSpaces(std::size_t i) const {
  const std::string_view line = text(i);
  // The view points into text_, so the distance between the two is the line's offset in the whole
  // text, which the noted tab offsets count from.
  const std::size_t start = static_cast<std::size_t>(line.data() - text_.data());
  std::vector<std::size_t> out;
  for (auto t = std::lower_bound(tabSpaces_.begin(), tabSpaces_.end(), start);
       t != tabSpaces_.end() && *t < start + line.size(); ++t)
    out.push_back(*t - start);
  return out;
}

int StyledLines::widthWithoutTabs(std::size_t i) const {
  // A space is one byte and one cell, so the bytes of the tabs' spaces are also their width.
  return textWidth(text(i)) - static_cast<int>(tabSpaces(i).size() * kTabSpaces.size());
}

std::vector<StyledRun> StyledLines::line(std::size_t i) const {
  const std::uint32_t start = lineStarts_[i];
  const std::size_t end = i + 1 < lineStarts_.size() ? lineStarts_[i + 1] : text_.size();
  std::vector<StyledRun> runs;
  if (start == end) return runs;
  // The last change at or before the line's start gives its first pen.
  auto c = std::upper_bound(changes_.begin(), changes_.end(), start,
                            [](std::uint32_t at, const Builder::Change& ch) { return at < ch.at; });
  Pen pen;
  bool sgr = false;
  if (c != changes_.begin()) {
    const Builder::Change& before = *(c - 1);
    pen = before.pen;
    // A pen held from an earlier place is in force here, but no sequence stood right before this
    // text, so the mark counts only for a change at the line's very start.
    sgr = before.at == start && before.sgr;
  }
  const std::string_view all(text_);
  std::size_t from = start;
  for (; c != changes_.end() && c->at < end; ++c) {
    // Each change closes the run before it: a line from 0 to 8 with changes at 3 and 5 gives 0 to
    // 3, 3 to 5 and, after the loop, 5 to 8.
    if (c->at > from) runs.push_back({all.substr(from, c->at - from), pen, sgr});
    from = c->at;
    pen = c->pen;
    sgr = c->sgr;
  }
  runs.push_back({all.substr(from, end - from), pen, sgr});
  return runs;
}

// The span shows a vector that is cleared after each line, so onLine must copy the runs it wants
// to keep.
void readStyledText(
    std::string_view text,
    const std::function<void(std::span<const StyledRun>, bool lineFeedAfter)>& onLine) {
  std::vector<StyledRun> line;
  Pen pen;
  // Set while an SGR has been read that no run carries yet; add() hands it to the next run and
  // clears it.
  bool sgr = false;
  const auto add = [&](std::string_view bytes) {
    line.push_back({bytes, pen, sgr});
    sgr = false;
  };
  OutsideTextReader reader(text);
  for (OutsideToken t; reader.next(t);) {
    switch (t.kind) {
      case OutsideToken::Kind::Sgr:
        applySgr(pen, t.sgrParameters());
        sgr = true;
        break;
      case OutsideToken::Kind::Other:
        add(kReplacementUtf8);
        break;
      case OutsideToken::Kind::Text:
        for (std::size_t start = 0;;) {
          const std::size_t nl = t.bytes.find('\n', start);
          if (nl == std::string_view::npos) {
            // The rest stays in `line`, since the next tokens may continue the same line.
            if (start < t.bytes.size()) add(t.bytes.substr(start));
            break;
          }
          if (nl > start) add(t.bytes.substr(start, nl - start));
          // An SGR right before the line feed stays with the line it ends.
          if (sgr) add({});
          onLine(line, true);
          line.clear();
          start = nl + 1;
        }
        break;
    }
  }
  if (sgr) add({});
  onLine(line, false);
}

StyledLines readStyledLines(std::string_view text) {
  StyledLines::Builder b;
  bool first = true;
  readStyledText(text, [&](std::span<const StyledRun> runs, bool) {
    // A line is ended only once the next one comes, and finish() closes the last. So "a\n" gives
    // "a" and one empty line, and a CR at the very end of the text stays, as no LF followed it.
    if (!first) b.endLine();
    first = false;
    for (const StyledRun& r : runs) b.add(r.text, r.pen, r.afterSgr);
  });
  return b.finish();
}

}  // namespace term
