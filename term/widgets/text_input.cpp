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

constexpr const char* kCutText = "text cut: the field holds at most 64 KiB";

std::size_t utf8Length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

std::size_t utf8Length(std::u32string_view text) {
  std::size_t n = 0;
  for (const char32_t c : text) n += utf8Length(c);
  return n;
}

// Typed or pasted characters as they may enter the field: line breaks and tabs
// become spaces, replacement characters and other control characters go.
// Takes as many as fit in `room` bytes of UTF-8; `cut` tells that more came.
std::u32string clean(std::string_view utf8, std::size_t room, bool& cut) {
  std::u32string out;
  cut = false;
  for (std::size_t i = 0; i < utf8.size();) {
    const DecodedChar d = decodeUtf8(utf8, i);
    i += std::max<std::size_t>(1, d.len);
    char32_t c = d.valid ? d.cp : kReplacementChar;
    if (c == kReplacementChar) continue;
    if (c == U'\r' || c == U'\n' || c == U'\t') {
      c = U' ';
    } else if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) {
      continue;
    }
    const std::size_t length = utf8Length(c);
    if (length > room) {
      cut = true;
      break;
    }
    room -= length;
    out.push_back(c);
  }
  return out;
}

Cmd pasteCommand(ClipboardChoice program) {
  return Cmd::task([program = std::move(program)](std::stop_token stop) -> std::optional<Msg> {
    // A program that is quitting must not wait for a clipboard program that hangs.
    // One byte more than a field holds tells a text that is too long.
    Result<ClipboardText> read = readClipboard(program, stop, kMaxTextBytes + 1);
    if (stop.stop_requested()) return std::nullopt;
    if (!read) return makeMsg(PasteErrorMsg{std::move(read.error().text)});
    return makeMsg(PasteMsg{std::move(read.value().text), read.value().cut});
  });
}

}  // namespace

std::uint64_t TextInput::nextBlinkTimerId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

// The timer for the current generation; it replaces the field's pending one,
// whose message would be stale anyway.
std::string TextInput::blinkTimerKey() const {
  return "blink " + std::to_string(blinkTimerId);
}

Cmd TextInput::blinkTimer() const {
  return Cmd::tick(kBlinkInterval, makeMsg(BlinkMsg{blinkGeneration}), blinkTimerKey());
}

Cmd TextInput::focus() {
  focused = true;
  cursorVisible = true;
  // A newer generation makes any timer still running harmless.
  ++blinkGeneration;
  return blinkTimer();
}

Cmd TextInput::blur() {
  focused = false;
  cursorVisible = false;
  ++blinkGeneration;
  return Cmd::cancelTick(blinkTimerKey());
}

std::string TextInput::text() const {
  return toUtf8(value);
}

void TextInput::insert(std::string_view utf8) {
  const std::size_t held = utf8Length(value);
  bool cut = false;
  const std::u32string chars = clean(utf8, held < kMaxTextBytes ? kMaxTextBytes - held : 0, cut);
  if (cut) lastError = kCutText;
  if (chars.empty()) return;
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
  // Each message inserts or deletes at most once, so the text changed
  // exactly when its length did.
  const std::size_t oldSize = value.size();
  Cmd cmd;

  bool edit = true;
  if (const auto* key = std::get_if<KeyMsg>(&msg)) {
    if (key->text == "ctrl+v") return pasteCommand(clipboard);
    // A typed run carries itself as its name; it is text even when it spells
    // the name of a key.
    const bool typedRun = !key->chars.empty() && key->text == key->chars;
    if (typedRun || !applyKey(key->text)) insert(key->chars);
  } else if (const auto* paste = customAs<PasteMsg>(msg)) {
    insert(paste->text);
    if (paste->cut) lastError = kCutText;
  } else if (const auto* failure = customAs<PasteErrorMsg>(msg)) {
    lastError = failure->error;
    edit = false;
  } else if (const auto* blink = customAs<BlinkMsg>(msg)) {
    edit = false;
    // Only the newest timer counts; older ones were cancelled by a later start.
    if (blink->generation == blinkGeneration) {
      cursorVisible = !cursorVisible;
      ++blinkGeneration;
      cmd = blinkTimer();
    }
  } else {
    edit = false;
  }

  if (pos != oldPos) {
    cursorVisible = true;
    ++blinkGeneration;
    cmd = blinkTimer();
  }
  if (value.size() != oldSize) ++revision;
  // A blink, a mouse move or any other message that is neither a key nor a
  // paste leaves the window as it is, at no cost however long the text.
  if (edit) updateWindow();
  return cmd;
}

TextInput::VisiblePart TextInput::visiblePart() const {
  const std::size_t n = value.size();
  const std::size_t end = std::min(windowEnd, n);
  const std::size_t start = std::min(windowStart, end);
  VisiblePart shown;
  shown.chars = std::u32string_view(value).substr(start, end - start);
  const std::vector<Cluster> clusters = clustersOf(shown.chars);
  shown.cursor = std::clamp(pos, start, end) - start;
  shown.cursorInside = shown.cursor < shown.chars.size();
  shown.cursorEnd = shown.cursorInside ? std::min(shown.chars.size(),
                                                  clusters[clusterAt(clusters, shown.cursor)].end)
                                       : shown.cursor;
  shown.width = widthOf(clusters, 0, shown.chars.size());
  return shown;
}

int TextInput::cells() const {
  const VisiblePart shown = visiblePart();
  int w = displayWidth(prompt) + shown.width + (shown.cursorInside ? 0 : 1);
  if (shown.width <= visibleWidth) w += visibleWidth - shown.width + (shown.cursorInside ? 1 : 0);
  return w;
}

}  // namespace term
