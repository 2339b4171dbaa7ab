#include "term/text/outside_text.hpp"

#include "term/text/bidi_control.hpp"
#include "term/text/escape_sequence.hpp"
#include "term/text/utf8.hpp"

namespace term {
namespace {

bool isPrintableAscii(unsigned char b) {
  return b >= 0x20 && b < 0x7F;
}

}  // namespace

bool isSgrSequence(std::string_view seq) {
  if (seq.size() < 3 || seq.size() > kMaxSgrBytes || seq[0] != '\x1b' || seq[1] != '[' ||
      seq.back() != 'm')
    return false;
  for (std::size_t k = 2; k + 1 < seq.size(); ++k) {
    const char c = seq[k];
    if ((c < '0' || c > '9') && c != ';' && c != ':') return false;
  }
  return true;
}

// Where the run of text that starts at byte i ends.
std::size_t OutsideTextReader::textRunEnd(std::size_t i) const {
  while (i < text_.size()) {
    const auto b = static_cast<unsigned char>(text_[i]);
    // Runs of plain ASCII are the common case.
    if (isPrintableAscii(b) || b == '\n' || b == '\t') {
      ++i;
      continue;
    }
    if (b == '\r') {
      if (i + 1 < text_.size() && text_[i + 1] == '\n') {
        i += 2;
        continue;
      }
      return i;
    }
    if (b < 0x80) return i;
    // Characters from U+00A0 on are the common case past ASCII. What is left
    // is a C1 control (raw or as UTF-8) or a byte that is not UTF-8.
    const DecodedChar d = decodeUtf8(text_, i);
    if (!d.valid || d.cp <= 0x9F || isBidiControl(d.cp)) return i;
    i += d.len;
  }
  return i;
}

bool OutsideTextReader::next(OutsideToken& out) {
  if (at_ >= text_.size()) return false;
  if (const std::size_t end = textRunEnd(at_); end > at_) {
    out = {OutsideToken::Kind::Text, text_.substr(at_, end - at_)};
    at_ = end;
    return true;
  }
  const auto b = static_cast<unsigned char>(text_[at_]);
  std::size_t length = 1;
  if (const escape::Sequence seq = escape::sequenceAt(text_, at_); seq.kind != escape::Kind::None) {
    // Colour counts in its 7-bit form only; a C1 control takes the whole
    // sequence it opens.
    length = seq.length;
    const std::string_view bytes = text_.substr(at_, length);
    if (seq.kind == escape::Kind::Csi && !seq.eightBit && seq.end == escape::End::Complete &&
        isSgrSequence(bytes)) {
      out = {OutsideToken::Kind::Sgr, bytes};
      at_ += length;
      return true;
    }
  } else if (b >= 0x80) {
    // A bidirectional control, or a byte that is no UTF-8 (as many bytes as
    // the decoder takes for it).
    length = decodeUtf8(text_, at_).len;
  }
  out = {OutsideToken::Kind::Other, text_.substr(at_, length)};
  at_ += length;
  return true;
}

std::string filterControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  OutsideTextReader reader(text);
  for (OutsideToken t; reader.next(t);) {
    if (t.kind == OutsideToken::Kind::Other)
      out += "\xEF\xBF\xBD";
    else
      out += t.bytes;
  }
  return out;
}

}  // namespace term
