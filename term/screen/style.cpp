#include "term/screen/style.hpp"

#include <algorithm>
#include <cmath>

#include "term/screen/color.hpp"
#include "term/text/ansi.hpp"
#include "term/text/control_filter.hpp"
#include "term/text/text_lines.hpp"
#include "term/text/utf8.hpp"
#include "term/text/width.hpp"
#include "term/text/word_wrap.hpp"

namespace term {
namespace {

// Lines the styling steps can change in place.
std::vector<std::string> ownedLines(std::string_view text) {
  const std::vector<std::string_view> views = splitLines(text);
  return {views.begin(), views.end()};
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

std::string expandTabs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\t') {
      out += "    ";
    } else {
      out += c;
    }
  }
  return out;
}

std::string normaliseLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

void appendCode(std::string& codes, std::string_view code) {
  if (code.empty()) return;
  if (!codes.empty()) codes += ';';
  codes += code;
}

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Rounds halves away from zero, as std::lround does.
int roundHalfAway(double v) {
  return static_cast<int>(std::lround(v));
}

bool isWhiteSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == 0x85 || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Under underline every character is a run of its own, so that the spaces
// between words are underlined as well (in the colour alone).
std::string styleCharacters(std::string_view line, std::string_view codes,
                            std::string_view spaceCodes) {
  std::string out;
  const std::vector<TextToken> tokens = tokenize(line);
  for (std::size_t i = 0; i < tokens.size();) {
    const TextToken& t = tokens[i];
    if (t.escape) {
      out += t.bytes;
      ++i;
      continue;
    }
    // A character keeps its combining marks in its run.
    std::size_t j = i + 1;
    while (j < tokens.size() && !tokens[j].escape && tokens[j].width == 0) ++j;
    const std::size_t begin = static_cast<std::size_t>(t.bytes.data() - line.data());
    const std::size_t end = static_cast<std::size_t>(tokens[j - 1].bytes.data() - line.data()) +
                            tokens[j - 1].bytes.size();
    appendRun(out, isWhiteSpace(t.cp) ? spaceCodes : codes, line.substr(begin, end - begin));
    i = j;
  }
  return out;
}

}  // namespace

Style& Style::bold(bool on) {
  bold_ = on;
  return *this;
}
Style& Style::italic(bool on) {
  italic_ = on;
  return *this;
}
Style& Style::underline(bool on) {
  underline_ = on;
  return *this;
}
Style& Style::reverse(bool on) {
  reverse_ = on;
  return *this;
}
Style& Style::foreground(AdaptiveColor colour) {
  foreground_ = std::move(colour);
  return *this;
}
Style& Style::width(int cells) {
  width_ = cells;
  return *this;
}
Style& Style::height(int rows) {
  height_ = rows;
  return *this;
}
Style& Style::alignHorizontal(double position) {
  alignH_ = position;
  return *this;
}
Style& Style::alignVertical(double position) {
  alignV_ = position;
  return *this;
}
Style& Style::padding(int top, int right, int bottom, int left) {
  padTop_ = std::max(0, top);
  padRight_ = std::max(0, right);
  padBottom_ = std::max(0, bottom);
  padLeft_ = std::max(0, left);
  paddingSet_ = true;
  return *this;
}
Style& Style::border(const BorderGlyphs& glyphs, std::vector<bool> sides) {
  glyphs_ = glyphs;
  bool top = true, right = true, bottom = true, left = true;
  switch (sides.size()) {
    case 0:
      break;
    case 1:
      top = right = bottom = left = sides[0];
      break;
    case 2:
      top = bottom = sides[0];
      right = left = sides[1];
      break;
    case 3:
      top = sides[0];
      right = left = sides[1];
      bottom = sides[2];
      break;
    default:
      top = sides[0];
      right = sides[1];
      bottom = sides[2];
      left = sides[3];
      break;
  }
  borderTop_ = top;
  borderRight_ = right;
  borderBottom_ = bottom;
  borderLeft_ = left;
  return *this;
}
Style& Style::borderGlyphs(const BorderGlyphs& glyphs) {
  glyphs_ = glyphs;
  return *this;
}
Style& Style::borderTop(bool on) {
  borderTop_ = on;
  return *this;
}
Style& Style::borderRight(bool on) {
  borderRight_ = on;
  return *this;
}
Style& Style::borderBottom(bool on) {
  borderBottom_ = on;
  return *this;
}
Style& Style::borderLeft(bool on) {
  borderLeft_ = on;
  return *this;
}
Style& Style::maxWidth(int cells) {
  maxWidth_ = cells;
  return *this;
}
Style& Style::maxHeight(int rows) {
  maxHeight_ = rows;
  return *this;
}
Style& Style::unsetWidth() {
  width_.reset();
  return *this;
}
Style& Style::unsetHeight() {
  height_.reset();
  return *this;
}

Style& Style::inherit(const Style& base) {
  const auto take = [](auto& mine, const auto& theirs) {
    if (!mine && theirs) mine = theirs;
  };
  take(bold_, base.bold_);
  take(italic_, base.italic_);
  take(underline_, base.underline_);
  take(reverse_, base.reverse_);
  take(foreground_, base.foreground_);
  take(width_, base.width_);
  take(height_, base.height_);
  take(maxWidth_, base.maxWidth_);
  take(maxHeight_, base.maxHeight_);
  take(alignH_, base.alignH_);
  take(alignV_, base.alignV_);
  take(glyphs_, base.glyphs_);
  take(borderTop_, base.borderTop_);
  take(borderRight_, base.borderRight_);
  take(borderBottom_, base.borderBottom_);
  take(borderLeft_, base.borderLeft_);
  return *this;
}

std::optional<int> Style::getWidth() const {
  return width_;
}
std::optional<int> Style::getHeight() const {
  return height_;
}

bool Style::anySet() const {
  return bold_ || italic_ || underline_ || reverse_ || foreground_ || width_ || height_ ||
         maxWidth_ || maxHeight_ || alignH_ || alignV_ || glyphs_ || borderTop_ || borderRight_ ||
         borderBottom_ || borderLeft_ || paddingSet_;
}

bool Style::sideDrawn(const std::optional<bool>& side) const {
  return glyphs_ && side.value_or(false);
}

int Style::horizontalFrameSize() const {
  int n = padLeft_ + padRight_;
  if (sideDrawn(borderLeft_)) n += displayWidth(glyphs_->left);
  if (sideDrawn(borderRight_)) n += displayWidth(glyphs_->right);
  return n;
}

int Style::verticalFrameSize() const {
  int n = padTop_ + padBottom_;
  if (sideDrawn(borderTop_)) n += 1;
  if (sideDrawn(borderBottom_)) n += 1;
  return n;
}

std::string Style::render(std::string_view input) const {
  if (!anySet()) return filterControls(expandTabs(input));
  const ColorProfile profile = colorProfile();
  // Controls and broken sequences would move the cursor or pair up with
  // whatever the styling puts after them (a filling space, a border) and hide
  // that cell; they show as replacement characters instead.
  // Filtered before the line ends are made one, so that a CR the filter keeps
  // (of a CR LF) is one that goes.
  std::string text = normaliseLineEnds(filterControls(expandTabs(input)));

  const int w = width_.value_or(0);
  if (w > 0) text = wordWrap(text, w - padLeft_ - padRight_);
  std::vector<std::string> lines = ownedLines(text);

  // Attributes and colour, each line a run of its own.
  if (profile != ColorProfile::NoColor) {
    std::string colour;
    if (foreground_)
      colour =
          foregroundCodes(hasDarkBackground() ? foreground_->dark : foreground_->light, profile);
    const bool underline = underline_.value_or(false);
    std::string codes;
    if (bold_.value_or(false)) appendCode(codes, "1");
    if (italic_.value_or(false)) appendCode(codes, "3");
    if (underline) appendCode(codes, "4");
    if (reverse_.value_or(false)) appendCode(codes, "7");
    appendCode(codes, colour);
    if (underline) {
      appendCode(codes, "4");
      std::string spaceCodes = colour;
      appendCode(spaceCodes, "4");
      if (reverse_.value_or(false)) appendCode(spaceCodes, "7");
      for (auto& line : lines) line = styleCharacters(line, codes, spaceCodes);
    } else if (!codes.empty()) {
      for (auto& line : lines) {
        std::string run;
        appendRun(run, codes, line);
        line = std::move(run);
      }
    }
  }

  // Padding.
  if (padLeft_ > 0 || padRight_ > 0) {
    const std::string left(static_cast<std::size_t>(padLeft_), ' ');
    const std::string right(static_cast<std::size_t>(padRight_), ' ');
    for (auto& line : lines) line = left + line + right;
  }
  lines.insert(lines.begin(), static_cast<std::size_t>(padTop_), std::string());
  lines.insert(lines.end(), static_cast<std::size_t>(padBottom_), std::string());

  // Height.
  const int h = height_.value_or(0);
  const int k = static_cast<int>(lines.size());
  if (h > k) {
    const double pos = alignV_.value_or(0.0);
    const int gap = h - k;
    int above = 0;
    if (pos >= 1.0) {
      above = gap;
    } else if (pos > 0.0) {
      above = static_cast<int>(std::floor(gap * pos));
    }
    lines.insert(lines.begin(), static_cast<std::size_t>(above), std::string());
    lines.insert(lines.end(), static_cast<std::size_t>(gap - above), std::string());
  }

  // Horizontal alignment: every line filled to the block's width.
  if (lines.size() > 1 || w > 0) {
    int widest = 0;
    std::vector<int> widths;
    widths.reserve(lines.size());
    for (const auto& line : lines) {
      widths.push_back(displayWidth(line));
      widest = std::max(widest, widths.back());
    }
    const int total = std::max(w, widest);
    const double pos = alignH_.value_or(0.0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int gap = total - widths[i];
      if (gap <= 0) continue;
      int before = 0;
      if (pos >= 1.0) {
        before = gap;
      } else if (pos > 0.0) {
        before = static_cast<int>(std::floor(gap * pos));
      }
      lines[i] = std::string(static_cast<std::size_t>(before), ' ') + lines[i] +
                 std::string(static_cast<std::size_t>(gap - before), ' ');
    }
  }

  // Border.
  const bool top = sideDrawn(borderTop_), right = sideDrawn(borderRight_);
  const bool bottom = sideDrawn(borderBottom_), left = sideDrawn(borderLeft_);
  if (top || right || bottom || left) {
    const BorderGlyphs& g = *glyphs_;
    int inner = 0;
    for (const auto& line : lines) inner = std::max(inner, displayWidth(line));
    std::vector<std::string> framed;
    framed.reserve(lines.size() + 2);
    if (top)
      framed.push_back((left ? g.topLeft : "") + repeat(g.top, inner) + (right ? g.topRight : ""));
    for (auto& line : lines)
      framed.push_back((left ? g.left : "") + std::move(line) + (right ? g.right : ""));
    if (bottom)
      framed.push_back((left ? g.bottomLeft : "") + repeat(g.bottom, inner) +
                       (right ? g.bottomRight : ""));
    lines = std::move(framed);
  }

  // Final cuts.
  if (maxWidth_.value_or(0) > 0)
    for (auto& line : lines) line = cutToWidth(line, *maxWidth_);
  if (maxHeight_.value_or(0) > 0 && static_cast<int>(lines.size()) > *maxHeight_)
    lines.resize(static_cast<std::size_t>(*maxHeight_));
  return joinLines(lines);
}

int width(std::string_view text) {
  return blockWidth(text);
}

std::string cutToWidth(std::string_view line, int cells) {
  // Walked in place rather than tokenized: a line may be megabytes long (a dry
  // run printed without a line feed) and only its first cells are kept.
  std::string out;
  int used = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '\x1b') {
      const std::size_t n = escapeSequenceLength(line, i);
      out += line.substr(i, n);
      i += n;
      continue;
    }
    const DecodedChar d = decodeUtf8(line, i);
    const int w = charWidth(d.cp);
    // A character that does not fit whole ends the visible part.
    if (used + w > cells) break;
    used += w;
    out += line.substr(i, d.len);
    i += d.len;
  }
  // Past the edge only the escape sequences stay, so that what they switch on
  // or off still holds.
  for (std::size_t esc = line.find('\x1b', i); esc != std::string_view::npos;
       esc = line.find('\x1b', i)) {
    const std::size_t n = escapeSequenceLength(line, esc);
    out += line.substr(esc, n);
    i = esc + n;
  }
  return out;
}

std::string placeHorizontal(int cells, double position, std::string_view text) {
  std::vector<std::string> lines = ownedLines(text);
  int widest = 0;
  std::vector<int> widths;
  for (const auto& line : lines) {
    widths.push_back(displayWidth(line));
    widest = std::max(widest, widths.back());
  }
  if (cells - widest < 1) return std::string(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int gap = cells - widths[i];
    int after;
    if (position <= 0.0) {
      after = gap;
    } else if (position >= 1.0) {
      after = 0;
    } else {
      after = roundHalfAway(gap * position);
    }
    lines[i] = std::string(static_cast<std::size_t>(gap - after), ' ') + lines[i] +
               std::string(static_cast<std::size_t>(after), ' ');
  }
  return joinLines(lines);
}

std::string joinHorizontal(double position, const std::vector<std::string>& blocks) {
  if (blocks.empty()) return {};
  if (blocks.size() == 1) return blocks.front();
  std::vector<std::vector<std::string>> split;
  std::vector<int> widths;
  std::size_t tallest = 0;
  for (const auto& b : blocks) {
    split.push_back(ownedLines(b));
    widths.push_back(blockWidth(b));
    tallest = std::max(tallest, split.back().size());
  }
  for (auto& lines : split) {
    const std::size_t extra = tallest - lines.size();
    if (extra == 0) continue;
    std::size_t above;
    if (position <= 0.0) {
      above = 0;
    } else if (position >= 1.0) {
      above = extra;
    } else {
      above = static_cast<std::size_t>(roundHalfAway(static_cast<double>(extra) * position));
    }
    lines.insert(lines.begin(), above, std::string());
    lines.insert(lines.end(), extra - above, std::string());
  }
  std::string out;
  for (std::size_t i = 0; i < tallest; ++i) {
    if (i) out += '\n';
    for (std::size_t b = 0; b < split.size(); ++b) {
      const std::string& line = split[b][i];
      out += line;
      const int gap = widths[b] - displayWidth(line);
      if (gap > 0) out.append(static_cast<std::size_t>(gap), ' ');
    }
  }
  return out;
}

}  // namespace term
