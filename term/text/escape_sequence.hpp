#pragma once
// How far an escape sequence reaches, as a terminal reads it: where one starts,
// what kind it is and where it ends. The one grammar of escape sequences for
// every walker of text: the filter of outside text, the catalogue's plain
// text, measuring and tokenizing styled text, wrapping the dry run and the
// input decoder. Each of them keeps its own policy (what it keeps, what it
// replaces, how long it waits for the rest of a sequence); none of them reads
// the bytes of a sequence any other way.
//
// Header only and free of any library, so that the catalogue, which links no
// terminal code, can use it too.

#include <cstddef>
#include <string_view>

namespace term::escape {

// Bytes of a control sequence (ESC [ or CSI), in the order they come.
constexpr bool isParameterByte(unsigned char b) {
  return b >= 0x30 && b <= 0x3F;
}
constexpr bool isIntermediateByte(unsigned char b) {
  return b >= 0x20 && b <= 0x2F;
}
constexpr bool isFinalByte(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}

enum class Kind : unsigned char {
  None,    // no sequence starts here
  Lone,    // an ESC that opens nothing (before a control, DEL, non-ASCII, or the end)
  Csi,     // a control sequence: ESC [ or CSI, parameters, intermediates, a final byte
  String,  // OSC, DCS, SOS, PM or APC: a string up to BEL or ST
  Escape,  // ESC, intermediate bytes, a final byte: ESC ( B, ESC # 8, ESC 7, ESC c
  C1,      // any other C1 control (NEL, RI, a stray ST, ...), alone
};

enum class End : unsigned char {
  Complete,  // ended by its own final byte or terminator
  Broken,    // ended before a byte that cannot belong to it; that byte is not part of it
  CutOff,    // the text ends inside it: more bytes could still complete it
};

struct Sequence {
  Kind kind = Kind::None;
  // The 7-bit form's byte after ESC ('[', ']', 'P', 'X', '^', '_', '(' ...), for
  // the 8-bit forms too; 0 for None and Lone.
  char introducer = 0;
  bool eightBit = false;   // introduced by a C1 control (raw byte or UTF-8), not by ESC
  std::size_t length = 0;  // bytes, the introducer included
  End end = End::Complete;
};

// The parts of a control sequence whose introducer ends just before `body`.
// The well-formed order is parameter bytes, then intermediate bytes, then the
// final byte; a terminal that meets a parameter byte after an intermediate one
// reads on to the final byte and ignores the whole, so `end` goes there too.
// A control, DEL or a non-ASCII byte breaks the sequence off before it.
struct ControlSequence {
  std::size_t parametersEnd = 0;     // parameters are [body, parametersEnd)
  std::size_t intermediatesEnd = 0;  // intermediates are [parametersEnd, intermediatesEnd)
  std::size_t end = 0;               // just past the final byte, or where it broke off
  End how = End::Complete;
};

namespace detail {

constexpr char kEsc = '\x1b';

constexpr bool isContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Length of the valid multi-byte UTF-8 character at s[i], or 0 when none
// starts there. Overlong forms, surrogates and code points past U+10FFFF are
// not characters.
constexpr std::size_t utf8CharacterLength(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) {
    return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
  };
  const unsigned char lead = at(0);
  if (lead < 0xC2 || lead > 0xF4) return 0;
  if (lead <= 0xDF) return isContinuation(at(1)) ? 2 : 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  const bool secondFits = at(1) >= low && at(1) <= high;
  if (lead <= 0xEF) return secondFits && isContinuation(at(2)) ? 3 : 0;
  return secondFits && isContinuation(at(2)) && isContinuation(at(3)) ? 4 : 0;
}

// The C1 control at s[i], as a raw byte or as UTF-8: its code (0x80-0x9F) and
// its length in bytes, or {0, 0}. A raw byte 0x80-0x9F can never begin a
// character, so wherever a walker stands on one it is a control to an 8-bit
// terminal.
struct C1At {
  unsigned char code = 0;
  std::size_t length = 0;
};
constexpr C1At c1At(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b >= 0x80 && b <= 0x9F) return {b, 1};
  if (b == 0xC2 && i + 1 < s.size()) {
    const auto c = static_cast<unsigned char>(s[i + 1]);
    if (c >= 0x80 && c <= 0x9F) return {c, 2};
  }
  return {};
}

constexpr bool isStringIntroducer(char c) {
  return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

// A string runs to BEL or ST (ESC \, or C1 ST raw or as UTF-8). ESC, CAN, SUB
// and a line feed break it off before them, so that a broken string never
// swallows the next sequence or the next line. Characters are stepped over
// whole: the byte 0x9C inside a UTF-8 character is no ST.
constexpr Sequence stringBody(std::string_view s, std::size_t body, Sequence seq) {
  std::size_t j = body;
  const auto ends = [&](std::size_t at, End how) {
    seq.length += at - body;
    seq.end = how;
    return seq;
  };
  while (j < s.size()) {
    const auto b = static_cast<unsigned char>(s[j]);
    if (b == '\a') return ends(j + 1, End::Complete);
    if (b == kEsc) {
      if (j + 1 < s.size() && s[j + 1] == '\\') return ends(j + 2, End::Complete);
      // An ESC at the very end may still become ST.
      return j + 1 < s.size() ? ends(j, End::Broken) : ends(j + 1, End::CutOff);
    }
    if (b == 0x18 || b == 0x1A || b == '\n') return ends(j, End::Broken);
    if (b < 0x80) {
      ++j;
      continue;
    }
    if (const std::size_t n = utf8CharacterLength(s, j)) {
      if (n == 2 && b == 0xC2 && static_cast<unsigned char>(s[j + 1]) == 0x9C)
        return ends(j + 2, End::Complete);
      j += n;
      continue;
    }
    if (b == 0x9C) return ends(j + 1, End::Complete);
    ++j;
  }
  return ends(j, End::CutOff);
}

// C1 control 0x80 + n is ESC followed by 0x40 + n: CSI is ESC [, OSC ESC ], ...
constexpr char introducerOfC1(unsigned char code) {
  return static_cast<char>(code - 0x40);
}

}  // namespace detail

constexpr ControlSequence controlSequenceAt(std::string_view s, std::size_t body) {
  ControlSequence cs;
  std::size_t j = body;
  while (j < s.size() && isParameterByte(static_cast<unsigned char>(s[j]))) ++j;
  cs.parametersEnd = j;
  while (j < s.size() && isIntermediateByte(static_cast<unsigned char>(s[j]))) ++j;
  cs.intermediatesEnd = j;
  // Out of order: ignored by a terminal up to the final byte.
  while (j < s.size() && (isParameterByte(static_cast<unsigned char>(s[j])) ||
                          isIntermediateByte(static_cast<unsigned char>(s[j]))))
    ++j;
  if (j == s.size()) {
    cs.end = j;
    cs.how = End::CutOff;
  } else if (isFinalByte(static_cast<unsigned char>(s[j]))) {
    cs.end = j + 1;
    cs.how = End::Complete;
  } else {
    cs.end = j;
    cs.how = End::Broken;
  }
  return cs;
}

// The sequence that starts at byte i of s (i < s.size()): at an ESC, at a raw
// C1 byte or at a C1 control as UTF-8 (U+0080-U+009F). Anywhere else the kind
// is None and the length 0. The 8-bit introducers of CSI, OSC, DCS, SOS, PM
// and APC take their whole sequence, as their 7-bit forms do.
constexpr Sequence sequenceAt(std::string_view s, std::size_t i) {
  Sequence seq;
  std::size_t body = 0;
  if (s[i] == detail::kEsc) {
    if (i + 1 == s.size()) return {Kind::Lone, 0, false, 1, End::CutOff};
    const auto next = static_cast<unsigned char>(s[i + 1]);
    if (isIntermediateByte(next)) {
      // nF: intermediate bytes, then one final byte 0x30-0x7E.
      std::size_t j = i + 2;
      while (j < s.size() && isIntermediateByte(static_cast<unsigned char>(s[j]))) ++j;
      seq = {Kind::Escape, static_cast<char>(next), false, j - i, End::CutOff};
      if (j == s.size()) return seq;
      const auto last = static_cast<unsigned char>(s[j]);
      if (last >= 0x30 && last <= 0x7E) {
        ++seq.length;
        seq.end = End::Complete;
      } else {
        seq.end = End::Broken;
      }
      return seq;
    }
    if (next < 0x30 || next > 0x7E) return {Kind::Lone, 0, false, 1, End::Broken};
    seq.introducer = static_cast<char>(next);
    seq.length = 2;
    body = i + 2;
  } else {
    const detail::C1At c1 = detail::c1At(s, i);
    if (c1.length == 0) return seq;
    seq.introducer = detail::introducerOfC1(c1.code);
    seq.eightBit = true;
    seq.length = c1.length;
    body = i + c1.length;
  }
  if (seq.introducer == '[') {
    const ControlSequence cs = controlSequenceAt(s, body);
    seq.kind = Kind::Csi;
    seq.length += cs.end - body;
    seq.end = cs.how;
    return seq;
  }
  if (detail::isStringIntroducer(seq.introducer)) {
    seq.kind = Kind::String;
    return detail::stringBody(s, body, seq);
  }
  // Two bytes (ESC 7, ESC c, ESC M, ...) or one C1 control that opens nothing.
  seq.kind = seq.eightBit ? Kind::C1 : Kind::Escape;
  seq.end = End::Complete;
  return seq;
}

// The content of the string sequence `seq` that starts at byte i of s: the
// bytes between its introducer and its terminator, or up to where it broke off
// or the text ends (an ESC at the very end, which may yet become ST, left out).
constexpr std::string_view stringContent(std::string_view s, std::size_t i, const Sequence& seq) {
  const std::string_view whole = s.substr(i, seq.length);
  const std::size_t open = s[i] == detail::kEsc ? 2 : detail::c1At(s, i).length;
  std::size_t close = 0;
  if (seq.end == End::Complete) {
    close = whole.ends_with("\x1b\\") || whole.ends_with("\xC2\x9C") ? 2 : 1;
  } else if (seq.end == End::CutOff && whole.ends_with(detail::kEsc)) {
    close = 1;
  }
  return whole.substr(open, whole.size() - open - close);
}

}  // namespace term::escape
