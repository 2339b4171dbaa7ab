#pragma once
// Turns the bytes of one read from the terminal into key and mouse messages.
//
// Decoding is per read: a terminal writes each key press, escape sequence and
// mouse report in one piece, so whatever one read holds is decoded on its own,
// and a sequence cut off by the end of the read is dropped. The one exception
// is a bracketed paste, which may arrive over many reads and is buffered until
// its end marker comes.
//
// Naming choices worth knowing:
// - CR is "enter"; LF is "ctrl+j" (raw mode keeps Return as CR, so LF only
//   comes from Ctrl+J).
// - 0x7F is "backspace", 0x08 is "ctrl+h", 0x09 is "tab".
// - ESC followed by a key is that key with "alt+" in front and alt set.
// - Modified keys are named alt+, ctrl+, shift+ in that order: "ctrl+shift+left",
//   "alt+ctrl+up".
// - ESC "[" and ESC "O" at the very end of a read are Alt with "[" and "O":
//   that is what those two key presses send, and a real sequence never stops there.

#include <string>
#include <string_view>
#include <vector>

#include "term/msg.hpp"

namespace term {

class InputDecoder {
 public:
  // Decodes one read; returns the messages in the order their bytes came.
  std::vector<Msg> decode(std::string_view bytes);

  // True while a bracketed paste has begun and its end marker has not come yet.
  bool inPaste() const { return inPaste_; }

 private:
  // Decodes the item that starts at byte i; appends its message (if any) and
  // returns the index just after it.
  std::size_t decodeOne(std::string_view b, std::size_t i, std::vector<Msg>& out);
  std::size_t decodeEscape(std::string_view b, std::size_t i, std::vector<Msg>& out);
  std::size_t decodeCsi(std::string_view b, std::size_t i, std::vector<Msg>& out);
  // Feeds paste bytes from b[i..]; returns where decoding goes on (b.size()
  // while the paste is still open).
  std::size_t continuePaste(std::string_view b, std::size_t i, std::vector<Msg>& out);

  bool inPaste_ = false;
  std::string paste_;
};

}  // namespace term
