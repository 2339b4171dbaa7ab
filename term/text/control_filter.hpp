#pragma once
// Outside text on its way to the screen: colour may pass, nothing else that a
// terminal would act on does.

#include <string>
#include <string_view>

namespace term {

// Replaces, each by one U+FFFD:
// - every escape sequence except SGR (ESC [ digits, ';' and ':' m): OSC, DCS,
//   SOS, PM, APC, cursor moves, mode changes, ESC c, ..., and every broken one;
// - every C0 control except tab and line feed, DEL, and a carriage return that
//   is not followed by a line feed;
// - every C1 control, as a character (U+0080-U+009F) or as a raw byte that is
//   not part of valid UTF-8; a C1 introducer with its sequence is one control;
// - every bidirectional formatting character (term/text/bidi_control.hpp);
// - every other byte that is not part of valid UTF-8.
// The result is valid UTF-8.
std::string filterControls(std::string_view text);

}  // namespace term
