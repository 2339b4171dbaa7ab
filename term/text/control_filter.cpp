#include "term/text/control_filter.hpp"

#include "term/text/bidi_control.hpp"
#include "term/text/escape_sequence.hpp"
#include "term/text/utf8.hpp"

namespace term {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
// Real colour sequences are a few dozen bytes; a longer "colour" is someone
// filling every frame with parameters, and goes like any other sequence.
constexpr std::size_t kMaxSgrBytes = 256;

bool isSgr(std::string_view seq) {
  if (seq.size() < 3 || seq.size() > kMaxSgrBytes || seq[1] != '[' || seq.back() != 'm')
    return false;
  for (std::size_t k = 2; k + 1 < seq.size(); ++k) {
    const char c = seq[k];
    if ((c < '0' || c > '9') && c != ';' && c != ':') return false;
  }
  return true;
}

}  // namespace

std::string filterControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      // Runs of plain ASCII are the common case: copy them whole.
      std::size_t j = i + 1;
      while (j < text.size() && static_cast<unsigned char>(text[j]) >= 0x20 &&
             static_cast<unsigned char>(text[j]) < 0x7F)
        ++j;
      out.append(text, i, j - i);
      i = j;
      continue;
    }
    if (b == '\n' || b == '\t' || (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // Characters from U+00A0 on are the common case past ASCII: copy them at
    // once. What is left is ESC, a C0 control, DEL, a C1 control (raw or as
    // UTF-8) or a byte that is not UTF-8.
    DecodedChar d;
    if (b >= 0x80) {
      d = decodeUtf8(text, i);
      if (d.valid && d.cp > 0x9F) {
        if (isBidiControl(d.cp))
          out += kReplacement;
        else
          out.append(text, i, d.len);
        i += d.len;
        continue;
      }
    }
    if (const escape::Sequence seq = escape::sequenceAt(text, i); seq.kind != escape::Kind::None) {
      // Colour is kept in its 7-bit form only; every other sequence, every
      // broken one and every C1 control (with the sequence it opens) is one
      // replacement.
      const std::string_view bytes = text.substr(i, seq.length);
      if (seq.kind == escape::Kind::Csi && !seq.eightBit && seq.end == escape::End::Complete &&
          isSgr(bytes)) {
        out += bytes;
      } else {
        out += kReplacement;
      }
      i += seq.length;
      continue;
    }
    // The other C0 controls and DEL, or a byte that is not UTF-8.
    out += kReplacement;
    i += b < 0x80 ? 1 : d.len;
  }
  return out;
}

}  // namespace term
