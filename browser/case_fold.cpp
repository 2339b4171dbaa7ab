/*
 * Folds text for the searches, as code points or as UTF-8. Both forms give the same characters,
 * since appendFolded's shortcut for ASCII matches the one in foldChar.
 */
#include "browser/case_fold.hpp"

#include <unicode/uchar.h>

#include "term/text/utf8.hpp"

namespace browser {

char32_t foldChar(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

std::u32string foldedChars(std::string_view text) {
  std::u32string out;
  // A character takes at least one byte, so this is enough for any valid text.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const term::DecodedChar d = term::decodeUtf8(text, i);
    out.push_back(foldChar(d.cp));
    i += d.len;
  }
  return out;
}

void appendFolded(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {  // most of it: no decoding
      out.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte));
      ++i;
      continue;
    }
    const term::DecodedChar d = term::decodeUtf8(text, i);
    // The folded character may take a different number of bytes, so offsets in out need not match
    // those in text.
    term::appendUtf8(out, foldChar(d.cp));
    i += d.len;
  }
}

}  // namespace browser
