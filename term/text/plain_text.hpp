#pragma once
// Descriptions and group names come from files anyone may have written; they
// are shown as text, so nothing in them may act on the terminal.

#include <string>
#include <string_view>

namespace term {

// Replaces by one U+FFFD each: every C0 control but tab, DEL, and every escape
// sequence or C1 control (as UTF-8, or as a raw byte 0x80-0x9F that belongs to
// no valid UTF-8 sequence) together with the whole sequence it opens, so that a
// raw 0x9B byte and its parameters go as one, like ESC [ and its parameters.
// Everything else, bytes that are not UTF-8 included, is kept as it is.
std::string plainText(std::string_view text);

}  // namespace term
