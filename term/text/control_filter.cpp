#include "term/text/control_filter.hpp"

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

// The 7-bit kind of a C1 introducer (CSI, OSC, DCS, SOS, PM, APC), or 0 for
// the C1 controls that stand alone.
char c1Kind(char32_t cp) {
  switch (cp) {
    case 0x9B:
      return '[';
    case 0x9D:
      return ']';
    case 0x90:
      return 'P';
    case 0x98:
      return 'X';
    case 0x9E:
      return '^';
    case 0x9F:
      return '_';
    default:
      return 0;
  }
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
    if (b == 0x1B) {
      const EscapeSpan span = escapeSpanAt(text, i);
      const std::string_view seq = text.substr(i, span.length);
      const bool kept = span.complete && isSgr(seq);
      if (kept) {
        out += seq;
      } else {
        out += kReplacement;
      }
      i += span.length;
      continue;
    }
    if (b < 0x80) {  // the other C0 controls and DEL
      out += kReplacement;
      ++i;
      continue;
    }
    const DecodedChar d = decodeUtf8(text, i);
    const bool c1 = d.valid ? (d.cp >= 0x80 && d.cp <= 0x9F) : (b >= 0x80 && b <= 0x9F);
    if (d.valid && !c1) {
      out.append(text, i, d.len);
      i += d.len;
      continue;
    }
    out += kReplacement;
    i += d.len;
    if (!c1) continue;
    // A C1 introducer takes its whole sequence with it.
    if (const char kind = c1Kind(d.valid ? d.cp : b)) i += escapeBodyAt(text, i, kind).length;
  }
  return out;
}

}  // namespace term
