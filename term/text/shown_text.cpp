#include "term/text/shown_text.hpp"

#include "term/text/bidi_control.hpp"
#include "term/text/outside_text.hpp"
#include "term/text/utf8.hpp"

namespace term {
namespace {

std::string expandTabs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendExpandingTabs(out, text, [](std::size_t) {});
  return out;
}

// Printable ASCII and whole characters from U+00A0 on, nothing else: no tab
// to expand, no control or sequence to filter, no line end to join.
bool nothingToChange(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      ++i;
      continue;
    }
    if (b < 0x80) return false;
    const DecodedChar d = decodeUtf8(text, i);
    if (!d.valid || d.cp <= 0x9F || isBidiControl(d.cp)) return false;
    i += d.len;
  }
  return true;
}

}  // namespace

bool shownAsIs(std::string_view text) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F) return false;
  }
  return true;
}

std::string shownText(std::string_view text) {
  if (nothingToChange(text)) return std::string(text);
  // Filtered before the line ends are made one, so that a CR the filter keeps
  // (of a CR LF) is one that goes.
  std::string filtered = filterControls(expandTabs(text));
  std::string out;
  out.reserve(filtered.size());
  for (std::size_t i = 0; i < filtered.size(); ++i) {
    if (filtered[i] == '\r' && i + 1 < filtered.size() && filtered[i + 1] == '\n') continue;
    out += filtered[i];
  }
  return out;
}

}  // namespace term
