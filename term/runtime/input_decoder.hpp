#pragma once
// Turns the bytes read from the terminal into key and mouse messages.
//
// A terminal writes each key press, escape sequence and mouse report in one
// piece, but a burst longer than one read (wheel reports, fast typing) can be
// cut anywhere. So when a read ends inside an escape sequence or a UTF-8
// character, that unfinished tail is kept back and decoded together with the
// next read. The reader decides when no more bytes are coming (it owns the
// clock) and then calls flush(), which decodes the tail as a read that ended
// there: a lone ESC is "esc", ESC "[" and ESC "O" are Alt with "[" and "O",
// and a sequence that never got its final byte is dropped. A read that ends
// on a whole item is decoded at once, as it came.
//
// A bracketed paste may arrive over many reads and is buffered until its end
// marker comes; flush() does not end it. Its first MiB is kept, the rest dropped.
//
// Naming choices worth knowing:
// - CR is "enter"; LF is "ctrl+j" (raw mode keeps Return as CR, so LF only
//   comes from Ctrl+J).
// - 0x7F is "backspace", 0x08 is "ctrl+h", 0x09 is "tab".
// - ESC followed by a key is that key with "alt+" in front and alt set.
// - Modified keys are named alt+, ctrl+, shift+ in that order: "ctrl+shift+left",
//   "alt+ctrl+up".
// - Printable characters decoded together form one message, so the grouping of
//   typed text follows the reads.

#include <string>
#include <string_view>
#include <vector>

#include "term/runtime/msg.hpp"

namespace term {

class InputDecoder {
 public:
  // Decodes one read; returns the messages in the order their bytes came.
  // An unfinished tail is kept back (see hasPending()).
  std::vector<Msg> decode(std::string_view bytes);

  // True while the end of the last read is kept back, waiting for more bytes.
  bool hasPending() const { return !pending_.empty() || skip_ != Skip::None; }

  // No more bytes came in time: decodes what was kept back as the end of a read.
  std::vector<Msg> flush();

 private:
  // Returned by the decoding steps below for an item that the bytes cut off
  // (only while more bytes may still come).
  static constexpr std::size_t kCutOff = static_cast<std::size_t>(-1);

  // How far a control sequence too long to mean anything has got: its bytes
  // are skipped rather than kept, so an endless one holds no memory.
  enum class Skip { None, Parameters, Intermediates };

  std::vector<Msg> decodeAll(std::string_view b, bool readEndsHere);
  // Decodes the item that starts at byte i; appends its message (if any) and
  // returns the index just after it, or kCutOff.
  std::size_t decodeOne(std::string_view b, std::size_t i, std::vector<Msg>& out);
  std::size_t decodeEscape(std::string_view b, std::size_t i, std::vector<Msg>& out);
  std::size_t decodeCsi(std::string_view b, std::size_t i, std::vector<Msg>& out);
  // Feeds paste bytes from b[i..]; returns where decoding goes on (b.size()
  // while the paste is still open).
  std::size_t continuePaste(std::string_view b, std::size_t i, std::vector<Msg>& out);
  // Goes on skipping a long control sequence; returns where decoding goes on.
  std::size_t continueSkip(std::string_view b);

  bool inPaste_ = false;  // a bracketed paste has begun; its end marker has not come yet
  std::string paste_;
  bool altPaste_ = false;  // the paste began after an extra ESC
  std::string pending_;    // the cut-off tail of the last read; a few bytes at most
  Skip skip_ = Skip::None;
  bool readEndsHere_ = true;  // while decoding: no more bytes follow these
};

}  // namespace term
