#include "term/widgets/text_input.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <stop_token>
#include <string_view>
#include <variant>
#include <vector>

#include "term/sys/clipboard.hpp"
#include "term/text/grapheme.hpp"
#include "term/text/utf8.hpp"
#include "term/text/width.hpp"

namespace term {

namespace {

bool isSpace(char32_t c) {
  return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0;
}

// One grapheme cluster of the value: code points [begin, end).
struct Cluster {
  std::size_t begin = 0, end = 0;
  int width = 0;
};

// The value's clusters, in order. The cursor moves and deletes by them, and
// the window begins and ends at them, so that no emoji sequence or accented
// letter is ever split. A field holds a line typed or pasted, so finding them
// afresh for each key costs little.
std::vector<Cluster> clustersOf(std::u32string_view value) {
  std::string utf8;
  std::vector<std::size_t> offsets;  // byte offset of each code point
  offsets.reserve(value.size() + 1);
  for (const char32_t c : value) {
    offsets.push_back(utf8.size());
    appendUtf8(utf8, c);
  }
  offsets.push_back(utf8.size());
  std::vector<Cluster> out;
  std::size_t cp = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const Grapheme g = graphemeAt(utf8, i);
    i += std::max<std::size_t>(1, g.length);
    Cluster c{cp, cp, g.width};
    while (c.end < value.size() && offsets[c.end] < i) ++c.end;
    cp = c.end;
    out.push_back(c);
  }
  return out;
}

// The index of the cluster holding code point `pos`; clusters.size() at the end.
std::size_t clusterAt(const std::vector<Cluster>& clusters, std::size_t pos) {
  const auto it = std::upper_bound(clusters.begin(), clusters.end(), pos,
                                   [](std::size_t p, const Cluster& c) { return p < c.end; });
  return static_cast<std::size_t>(it - clusters.begin());
}

// The code point where cluster k begins; the value's size past the last.
std::size_t beginOf(const std::vector<Cluster>& clusters, std::size_t k, std::size_t size) {
  return k < clusters.size() ? clusters[k].begin : size;
}

// Columns of code points [from, to), both cluster boundaries.
int widthOf(const std::vector<Cluster>& clusters, std::size_t from, std::size_t to) {
  int w = 0;
  for (std::size_t k = clusterAt(clusters, from); k < clusters.size() && clusters[k].begin < to;
       ++k)
    w += clusters[k].width;
  return w;
}

// Typed or pasted characters as they may enter the field: line breaks and tabs
// become spaces, replacement characters and other control characters go.
std::u32string clean(std::string_view utf8) {
  std::u32string out;
  for (const char32_t c : toU32(utf8)) {
    if (c == kReplacementChar) continue;
    if (c == U'\r' || c == U'\n' || c == U'\t') {
      out.push_back(U' ');
      continue;
    }
    if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) continue;
    out.push_back(c);
  }
  return out;
}

Cmd pasteCommand(ClipboardChoice program) {
  return Cmd::task([program = std::move(program)](std::stop_token stop) -> std::optional<Msg> {
    // A program that is quitting must not wait for a clipboard program that hangs.
    Result<std::string> read = readClipboard(program, stop);
    if (stop.stop_requested()) return std::nullopt;
    if (!read) return makeMsg(PasteErrorMsg{std::move(read.error().text)});
    return makeMsg(PasteMsg{std::move(read.value())});
  });
}

}  // namespace

std::uint64_t TextInput::nextBlinkTimerId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

// The timer for the current generation; it replaces the field's pending one,
// whose message would be stale anyway.
Cmd TextInput::blinkTimer() const {
  return Cmd::tick(kBlinkInterval, makeMsg(BlinkMsg{blinkGeneration}),
                   "blink " + std::to_string(blinkTimerId));
}

Cmd TextInput::focus() {
  focused = true;
  cursorVisible = true;
  // A newer generation makes any timer still running harmless.
  ++blinkGeneration;
  return blinkTimer();
}

void TextInput::blur() {
  focused = false;
  cursorVisible = false;
}

std::string TextInput::text() const {
  return toUtf8(value);
}

void TextInput::insert(std::string_view utf8) {
  const std::u32string chars = clean(utf8);
  pos = std::min(pos, value.size());
  value.insert(pos, chars);
  pos += chars.size();
}

void TextInput::deleteWordBackward() {
  if (pos == 0 || value.empty()) return;
  std::size_t i = pos - 1;
  while (i > 0 && isSpace(value[i])) --i;
  while (i > 0) {
    if (isSpace(value[i])) {
      ++i;
      break;
    }
    --i;
  }
  value.erase(i, pos - i);
  pos = i;
}

void TextInput::deleteWordForward() {
  if (pos >= value.size()) return;
  std::size_t i = pos + 1;
  while (i < value.size() && isSpace(value[i])) ++i;
  while (i < value.size() && !isSpace(value[i])) ++i;
  value.erase(pos, i - pos);
}

void TextInput::wordForward() {
  std::size_t i = pos;
  while (i < value.size() && isSpace(value[i])) ++i;
  while (i < value.size() && !isSpace(value[i])) ++i;
  pos = i;
}

void TextInput::wordBackward() {
  std::size_t i = pos;
  while (i > 0 && isSpace(value[i - 1])) --i;
  while (i > 0 && !isSpace(value[i - 1])) --i;
  pos = i;
}

// Returns false for keys the table does not list.
bool TextInput::applyKey(const std::string& key) {
  const std::size_t n = value.size();
  const std::vector<Cluster> clusters = clustersOf(value);
  const std::size_t at = clusterAt(clusters, pos);
  // The cluster after the cursor, and the one before it.
  const std::size_t next = at < clusters.size() ? clusters[at].end : n;
  const std::size_t previous = at > 0 ? clusters[at - 1].begin : 0;
  if (key == "right" || key == "ctrl+f") {
    pos = next;
  } else if (key == "left" || key == "ctrl+b") {
    pos = previous;
  } else if (key == "alt+right" || key == "ctrl+right" || key == "alt+f") {
    wordForward();
  } else if (key == "alt+left" || key == "ctrl+left" || key == "alt+b") {
    wordBackward();
  } else if (key == "alt+backspace" || key == "ctrl+w") {
    deleteWordBackward();
  } else if (key == "alt+delete" || key == "alt+d") {
    deleteWordForward();
  } else if (key == "ctrl+k") {
    value.erase(pos);
  } else if (key == "ctrl+u") {
    value.erase(0, pos);
    pos = 0;
  } else if (key == "backspace" || key == "ctrl+h") {
    value.erase(previous, pos - previous);
    pos = previous;
  } else if (key == "delete" || key == "ctrl+d") {
    value.erase(pos, next - pos);
  } else if (key == "home" || key == "ctrl+a") {
    pos = 0;
  } else if (key == "end" || key == "ctrl+e") {
    pos = n;
  } else if (key == "tab" || key == "down" || key == "ctrl+n" || key == "up" || key == "ctrl+p") {
    // Completion is off: nothing to do.
  } else {
    return false;
  }
  return true;
}

void TextInput::updateWindow() {
  const std::size_t n = value.size();
  const int w = visibleWidth;
  const std::vector<Cluster> clusters = clustersOf(value);
  // The cursor stands at a cluster, never inside one (a word move or an edit
  // may have left it there).
  pos = beginOf(clusters, clusterAt(clusters, pos), n);
  if (widthOf(clusters, 0, n) <= w) {
    windowStart = 0;
    windowEnd = n;
    return;
  }
  windowEnd = beginOf(clusters, clusterAt(clusters, std::min(windowEnd, n)), n);
  windowStart = beginOf(clusters, clusterAt(clusters, std::min(windowStart, windowEnd)), n);
  if (pos < windowStart) {
    // The cursor left on the left: it becomes the window's first cell, and the
    // window takes what fits including the cursor cell.
    windowStart = pos;
    std::size_t k = clusterAt(clusters, pos);
    int used = 0;
    while (k < clusters.size() && used + clusters[k].width <= w + 1) used += clusters[k++].width;
    windowEnd = beginOf(clusters, k, n);
  } else if (pos >= windowEnd) {
    // The cursor left on the right: the window ends at it, the cursor cell
    // following the window's last cluster.
    windowEnd = pos;
    std::size_t k = clusterAt(clusters, pos);
    int used = 0;
    while (k > 0 && used + clusters[k - 1].width <= w) used += clusters[--k].width;
    windowStart = beginOf(clusters, k, n);
  }
}

Cmd TextInput::update(const Msg& msg) {
  if (!focused) return Cmd::none();
  pos = std::min(pos, value.size());
  const std::size_t oldPos = pos;
  Cmd cmd;

  if (const auto* key = std::get_if<KeyMsg>(&msg)) {
    if (key->text == "ctrl+v") return pasteCommand(clipboard);
    // A typed run carries itself as its name; it is text even when it spells
    // the name of a key.
    const bool typedRun = !key->chars.empty() && key->text == key->chars;
    if (typedRun || !applyKey(key->text)) insert(key->chars);
  } else if (const auto* paste = customAs<PasteMsg>(msg)) {
    insert(paste->text);
  } else if (const auto* failure = customAs<PasteErrorMsg>(msg)) {
    lastError = failure->error;
  } else if (const auto* blink = customAs<BlinkMsg>(msg)) {
    // Only the newest timer counts; older ones were cancelled by a later start.
    if (blink->generation == blinkGeneration) {
      cursorVisible = !cursorVisible;
      ++blinkGeneration;
      cmd = blinkTimer();
    }
  }

  if (pos != oldPos) {
    cursorVisible = true;
    ++blinkGeneration;
    cmd = blinkTimer();
  }
  updateWindow();
  return cmd;
}

namespace {

// Code points of the value as the canvas takes them: whole clusters.
int drawChars(Canvas& canvas, int x, int y, std::u32string_view chars, const Pen& pen) {
  return canvas.print(x, y, toUtf8(chars), pen);
}

}  // namespace

int TextInput::draw(Canvas& canvas, int x, int y, bool attributes) const {
  const std::size_t n = value.size();
  const std::size_t end = std::min(windowEnd, n);
  const std::size_t start = std::min(windowStart, end);
  const std::size_t cursor = std::clamp(pos, start, end);
  const bool cursorInside = cursor < end;
  const std::u32string_view all(value);
  const std::vector<Cluster> clusters = clustersOf(value);
  const std::size_t cursorEnd =
      cursorInside ? std::min(end, clusters[clusterAt(clusters, cursor)].end) : cursor;

  x = canvas.print(x, y, prompt, Pen{});
  x = drawChars(canvas, x, y, all.substr(start, cursor - start), Pen{});
  const Pen cursorPen = focused && cursorVisible && attributes ? Pen{kReverse, {}, {}} : Pen{};
  x = drawChars(canvas, x, y, cursorInside ? all.substr(cursor, cursorEnd - cursor) : U" ",
                cursorPen);
  if (cursorInside) x = drawChars(canvas, x, y, all.substr(cursorEnd, end - cursorEnd), Pen{});
  const int windowWidth = widthOf(clusters, start, end);
  if (windowWidth <= visibleWidth) x += visibleWidth - windowWidth + (cursorInside ? 1 : 0);
  return x;
}

int TextInput::cells() const {
  const std::size_t n = value.size();
  const std::size_t end = std::min(windowEnd, n);
  const std::size_t start = std::min(windowStart, end);
  const std::size_t cursor = std::clamp(pos, start, end);
  const bool cursorInside = cursor < end;
  const int windowWidth = widthOf(clustersOf(value), start, end);
  int w = displayWidth(prompt) + windowWidth + (cursorInside ? 0 : 1);
  if (windowWidth <= visibleWidth) w += visibleWidth - windowWidth + (cursorInside ? 1 : 0);
  return w;
}

}  // namespace term
