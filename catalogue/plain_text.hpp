#pragma once
// Descriptions and group names come from files anyone may have written; they
// are shown as text, so nothing in them may act on the terminal.

#include <string>
#include <string_view>

namespace catalogue {

// Replaces every C0 control but tab, DEL, every C1 control (as UTF-8, or as a
// raw byte 0x80-0x9F that belongs to no valid UTF-8 sequence) and every ESC
// together with the escape sequence it opens by one U+FFFD each. Everything
// else, bytes that are not UTF-8 included, is kept as it is.
std::string plainText(std::string_view text);

}  // namespace catalogue
