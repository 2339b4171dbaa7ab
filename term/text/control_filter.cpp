/*
 * Rebuilds text token by token, copying each token's bytes unless its kind is Other, which becomes
 * one U+FFFD.
 */
#include "term/text/control_filter.hpp"

#include "term/text/outside_text.hpp"

namespace term {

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
