#include "term/runtime/input_decoder.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "term/text/escape_sequence.hpp"
#include "term/text/utf8.hpp"

namespace term {
namespace {

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";

// A paste keeps at most this much of its text; the rest is read and dropped,
// so a paste whose end marker never comes cannot fill the memory.
constexpr std::size_t kLongestPaste = std::size_t{1} << 20;

// The longest parameter and intermediate part of any control sequence that
// means something here is 21 bytes (an SGR mouse report with three six-digit
// numbers); a cut-off sequence longer than this is skipped, not kept.
constexpr std::size_t kLongestUsefulParameters = 32;

using escape::isFinalByte;
using escape::isIntermediateByte;
using escape::isParameterByte;

// Where a printable run that reaches the end of b stops so that a character
// cut off by the end is kept for the next read: the index of its first byte,
// or b.size() when the run ends on a whole character.
std::size_t endOfWholeCharacters(std::string_view b, std::size_t from) {
  for (std::size_t back = 1; back <= 3 && back <= b.size() - from; ++back) {
    const std::size_t at = b.size() - back;
    const auto c = static_cast<unsigned char>(b[at]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
    return isCutOffUtf8(b, at) ? at : b.size();
  }
  return b.size();
}

// Invalid bytes become U+FFFD so that every message carries valid UTF-8.
std::string cleanUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const DecodedChar d = decodeUtf8(s, i);
    if (d.valid) {
      out.append(s.substr(i, d.len));
    } else {
      appendUtf8(out, kReplacementChar);
    }
    i += d.len;
  }
  return out;
}

Msg namedKey(std::string name, bool alt = false) {
  KeyMsg k;
  k.text = std::move(name);
  k.alt = alt;
  return k;
}

// Names of the C0 control bytes other than ESC.
std::string controlName(unsigned char c) {
  switch (c) {
    case 0x00:
      return "ctrl+@";
    case 0x09:
      return "tab";
    case 0x0D:
      return "enter";
    case 0x1C:
      return "ctrl+\\";
    case 0x1D:
      return "ctrl+]";
    case 0x1E:
      return "ctrl+^";
    case 0x1F:
      return "ctrl+_";
    default:
      return std::string("ctrl+") + static_cast<char>('a' + c - 1);
  }
}

std::string modifierPrefix(bool alt, bool ctrl, bool shift) {
  std::string p;
  if (alt) p += "alt+";
  if (ctrl) p += "ctrl+";
  if (shift) p += "shift+";
  return p;
}

// A modified key: xterm sends 1 + (shift 1 | alt 2 | ctrl 4 | meta 8).
std::optional<Msg> modifiedKey(std::string_view base, int modifier) {
  if (modifier < 1 || modifier > 16) return std::nullopt;
  const int bits = modifier - 1;
  const bool shift = bits & 1, alt = bits & 2, ctrl = bits & 4;
  return namedKey(modifierPrefix(alt, ctrl, shift) + std::string(base), alt);
}

// Parameters of a control sequence: numbers separated by ';', an empty one
// being absent (-1). Anything else (sub-parameters, huge numbers) fails.
std::optional<std::vector<int>> parseParams(std::string_view p) {
  std::vector<int> values;
  int current = -1;
  int digits = 0;
  for (char ch : p) {
    if (ch == ';') {
      values.push_back(current);
      current = -1;
      digits = 0;
    } else if (ch >= '0' && ch <= '9') {
      if (++digits > 6) return std::nullopt;
      current = (current < 0 ? 0 : current * 10) + (ch - '0');
    } else {
      return std::nullopt;
    }
  }
  values.push_back(current);
  return values;
}

Msg mouseMsg(int code, int column, int row, bool sgrRelease, bool legacy) {
  MouseMsg m;
  m.x = column - 1;
  m.y = row - 1;
  const int low = code & 3;
  const bool wheel = code & 64, extra = code & 128, motion = code & 32;
  if (extra) {
    static constexpr std::array kExtra = {MouseButton::Backward, MouseButton::Forward,
                                          MouseButton::Button10, MouseButton::Button11};
    m.button = kExtra[low];
  } else if (wheel) {
    static constexpr std::array kWheel = {MouseButton::WheelUp, MouseButton::WheelDown,
                                          MouseButton::WheelLeft, MouseButton::WheelRight};
    m.button = kWheel[low];
  } else {
    static constexpr std::array kPlain = {MouseButton::Left, MouseButton::Middle,
                                          MouseButton::Right, MouseButton::None};
    m.button = kPlain[low];
  }
  if (sgrRelease) {
    m.action = MouseAction::Release;
  } else if (motion) {
    m.action = MouseAction::Motion;
  } else if (legacy && !wheel && !extra && low == 3) {
    // The legacy encoding reports every release as button 3: which button
    // went up is not known.
    m.action = MouseAction::Release;
  } else {
    m.action = MouseAction::Press;
  }
  m.shift = code & 4;
  m.alt = code & 8;
  m.ctrl = code & 16;
  return m;
}

std::optional<std::string_view> tildeKeyName(int code) {
  switch (code) {
    case 1:
    case 7:
      return "home";
    case 2:
      return "insert";
    case 3:
      return "delete";
    case 4:
    case 8:
      return "end";
    case 5:
      return "pgup";
    case 6:
      return "pgdown";
    case 11:
      return "f1";
    case 12:
      return "f2";
    case 13:
      return "f3";
    case 14:
      return "f4";
    case 15:
      return "f5";
    case 17:
      return "f6";
    case 18:
      return "f7";
    case 19:
      return "f8";
    case 20:
      return "f9";
    case 21:
      return "f10";
    case 23:
      return "f11";
    case 24:
      return "f12";
    default:
      return std::nullopt;
  }
}

// Keys named by the final byte of CSI (and, for most, of SS3).
std::optional<std::string_view> letterKeyName(char final) {
  switch (final) {
    case 'A':
      return "up";
    case 'B':
      return "down";
    case 'C':
      return "right";
    case 'D':
      return "left";
    case 'H':
      return "home";
    case 'F':
      return "end";
    case 'P':
      return "f1";
    case 'Q':
      return "f2";
    case 'R':
      return "f3";
    case 'S':
      return "f4";
    default:
      return std::nullopt;
  }
}

void addAlt(Msg& msg) {
  if (auto* key = std::get_if<KeyMsg>(&msg); key && !key->alt) {
    key->alt = true;
    key->text = "alt+" + key->text;
  }
}

}  // namespace

std::vector<Msg> InputDecoder::decode(std::string_view bytes) {
  if (pending_.empty()) return decodeAll(bytes, false);
  std::string joined = std::move(pending_);
  pending_.clear();
  joined.append(bytes);
  return decodeAll(joined, false);
}

std::vector<Msg> InputDecoder::flush() {
  // A skipped sequence that never got its final byte is simply over.
  skip_ = Skip::None;
  const std::string tail = std::move(pending_);
  pending_.clear();
  return decodeAll(tail, true);
}

std::vector<Msg> InputDecoder::decodeAll(std::string_view b, bool readEndsHere) {
  readEndsHere_ = readEndsHere;
  std::vector<Msg> out;
  std::size_t i = skip_ != Skip::None ? continueSkip(b) : 0;
  if (inPaste_) i = continuePaste(b, i, out);
  while (i < b.size()) {
    const std::size_t next = decodeOne(b, i, out);
    if (next == kCutOff) {
      pending_.assign(b.substr(i));
      break;
    }
    i = next;
  }
  return out;
}

std::size_t InputDecoder::continueSkip(std::string_view b) {
  // The same rules as decodeCsi's scan: parameter bytes, then intermediate
  // bytes, then one final byte that ends the sequence; any other byte ends it
  // too but is decoded on its own.
  std::size_t i = 0;
  for (; i < b.size(); ++i) {
    const auto c = static_cast<unsigned char>(b[i]);
    if (skip_ == Skip::Parameters && isParameterByte(c)) continue;
    if (isIntermediateByte(c)) {
      skip_ = Skip::Intermediates;
      continue;
    }
    skip_ = Skip::None;
    return isFinalByte(c) ? i + 1 : i;
  }
  return i;
}

std::size_t InputDecoder::decodeOne(std::string_view b, std::size_t i, std::vector<Msg>& out) {
  const auto c = static_cast<unsigned char>(b[i]);
  if (c == kEsc) return decodeEscape(b, i, out);
  if (c == 0x7F) {
    out.push_back(namedKey("backspace"));
    return i + 1;
  }
  if (c < 0x20) {
    out.push_back(namedKey(controlName(c)));
    return i + 1;
  }
  std::size_t j = i;
  while (j < b.size()) {
    const auto d = static_cast<unsigned char>(b[j]);
    if (d < 0x20 || d == 0x7F) break;
    ++j;
  }
  if (j == b.size() && !readEndsHere_) {
    j = endOfWholeCharacters(b, i);
    if (j == i) return kCutOff;
  }
  KeyMsg k;
  k.chars = cleanUtf8(b.substr(i, j - i));
  k.text = k.chars;
  out.push_back(std::move(k));
  return j;
}

std::size_t InputDecoder::decodeEscape(std::string_view b, std::size_t i, std::vector<Msg>& out) {
  const std::size_t n = b.size();
  if (i + 1 >= n) {
    if (!readEndsHere_) return kCutOff;
    out.push_back(namedKey("esc"));
    return n;
  }
  const auto d = static_cast<unsigned char>(b[i + 1]);
  if (d == '[' || d == 'O') {
    if (i + 2 >= n) {
      if (!readEndsHere_) return kCutOff;
      KeyMsg k;
      k.chars = std::string(1, static_cast<char>(d));
      k.text = "alt+" + k.chars;
      k.alt = true;
      out.push_back(std::move(k));
      return n;
    }
    if (d == '[') return decodeCsi(b, i, out);
    if (auto name = letterKeyName(b[i + 2])) out.push_back(namedKey(std::string(*name)));
    return i + 3;
  }
  if (d == kEsc) {
    // ESC before a sequence is Alt with that key; ESC ESC otherwise is Alt+Esc.
    if (i + 2 >= n && !readEndsHere_) return kCutOff;
    if (i + 2 < n && (b[i + 2] == '[' || b[i + 2] == 'O')) {
      std::vector<Msg> inner;
      const std::size_t next = decodeEscape(b, i + 1, inner);
      if (next == kCutOff) return kCutOff;
      // A paste begun here that goes on in later reads gets its Alt when it ends.
      if (inPaste_) altPaste_ = true;
      for (auto& m : inner) {
        addAlt(m);
        out.push_back(std::move(m));
      }
      return next;
    }
    out.push_back(namedKey("alt+esc", true));
    return i + 2;
  }
  if (d == 0x7F) {
    out.push_back(namedKey("alt+backspace", true));
    return i + 2;
  }
  if (d < 0x20) {
    out.push_back(namedKey("alt+" + controlName(d), true));
    return i + 2;
  }
  if (!readEndsHere_ && isCutOffUtf8(b, i + 1)) return kCutOff;
  const DecodedChar ch = decodeUtf8(b, i + 1);
  KeyMsg k;
  k.chars = cleanUtf8(b.substr(i + 1, ch.len));
  k.text = "alt+" + k.chars;
  k.alt = true;
  out.push_back(std::move(k));
  return i + 1 + ch.len;
}

std::size_t InputDecoder::decodeCsi(std::string_view b, std::size_t i, std::vector<Msg>& out) {
  const std::size_t n = b.size();
  const std::size_t paramStart = i + 2;
  // Only the well-formed part counts here: a sequence out of order is no key a
  // terminal sends, and ends where its order breaks.
  const escape::ControlSequence cs = escape::controlSequenceAt(b, paramStart);
  const std::size_t paramEnd = cs.parametersEnd;
  const std::size_t j = cs.intermediatesEnd;
  if (j >= n) {
    if (readEndsHere_) return n;  // cut off for good: dropped
    if (n - paramStart <= kLongestUsefulParameters) return kCutOff;
    skip_ = paramEnd == n ? Skip::Parameters : Skip::Intermediates;
    return n;
  }
  const char final = b[j];
  const std::size_t end = j + 1;
  if (!isFinalByte(static_cast<unsigned char>(final)))
    return j;  // not a control sequence after all; the odd byte is decoded on its own
  const std::string_view params = b.substr(paramStart, paramEnd - paramStart);
  const bool hasIntermediates = paramEnd != j;
  if (hasIntermediates) return end;

  if (final == 'M' && params.empty()) {
    // Legacy mouse report: three bytes follow, each offset by 32.
    if (end + 3 > n) return readEndsHere_ ? n : kCutOff;
    const int code = static_cast<unsigned char>(b[end]) - 32;
    const int column = static_cast<unsigned char>(b[end + 1]) - 32;
    const int row = static_cast<unsigned char>(b[end + 2]) - 32;
    if (code >= 0 && column >= 1 && row >= 1)
      out.push_back(mouseMsg(code, column, row, false, true));
    return end + 3;
  }

  if (!params.empty() && params.front() == '<') {
    if (final != 'M' && final != 'm') return end;
    const auto values = parseParams(params.substr(1));
    if (!values || values->size() != 3) return end;
    const int code = (*values)[0], column = (*values)[1], row = (*values)[2];
    if (code >= 0 && column >= 1 && row >= 1)
      out.push_back(mouseMsg(code, column, row, final == 'm', false));
    return end;
  }

  const auto values = parseParams(params);
  if (!values) return end;
  const int first = (*values)[0];
  const int modifier = values->size() > 1 ? (*values)[1] : -1;
  if (values->size() > 2) return end;

  if (final == '~') {
    if (first == 200) {
      inPaste_ = true;
      paste_.clear();
      return continuePaste(b, end, out);
    }
    if (auto name = tildeKeyName(first)) {
      if (auto msg = modifiedKey(*name, modifier < 0 ? 1 : modifier)) out.push_back(*msg);
    }
    return end;
  }
  if (final == 'Z' && values->size() == 1 && first < 0) {
    out.push_back(namedKey("shift+tab"));
    return end;
  }
  if (auto name = letterKeyName(final)) {
    if (values->size() == 1 && first < 0) {
      out.push_back(namedKey(std::string(*name)));
    } else if (first == 1 && modifier >= 1) {
      if (auto msg = modifiedKey(*name, modifier)) out.push_back(*msg);
    }
  }
  return end;
}

std::size_t InputDecoder::continuePaste(std::string_view b, std::size_t i, std::vector<Msg>& out) {
  const std::size_t before = paste_.size();
  paste_.append(b.substr(i));
  // The end marker may straddle two reads: look back far enough to find it.
  const std::size_t from = before >= kPasteEnd.size() ? before - (kPasteEnd.size() - 1) : 0;
  const std::size_t at = paste_.find(kPasteEnd, from);
  if (at == std::string::npos) {
    // Past the limit only the bytes in which the end marker may begin stay.
    const std::size_t keep = kLongestPaste + kPasteEnd.size() - 1;
    if (paste_.size() > keep)
      paste_.erase(kLongestPaste, paste_.size() - kLongestPaste - (kPasteEnd.size() - 1));
    return b.size();
  }
  const std::size_t consumed = at + kPasteEnd.size() - before;
  KeyMsg k;
  k.chars = cleanUtf8(std::string_view(paste_).substr(0, std::min(at, kLongestPaste)));
  k.text = "[" + k.chars + "]";
  k.paste = true;
  out.push_back(std::move(k));
  if (altPaste_) addAlt(out.back());
  altPaste_ = false;
  inPaste_ = false;
  paste_.clear();
  paste_.shrink_to_fit();
  return i + consumed;
}

}  // namespace term
