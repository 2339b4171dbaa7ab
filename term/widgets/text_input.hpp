#pragma once
// A single-line text field: editing keys, paste from the clipboard program,
// a horizontal window over long text, a blinking cursor.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "term/runtime/cmd.hpp"
#include "term/runtime/msg.hpp"
#include "term/sys/clipboard.hpp"

namespace term {

// Messages the field makes for itself through its commands.
struct BlinkMsg {
  std::uint64_t generation = 0;
};
struct PasteMsg {
  std::string text;
  bool cut = false;  // the clipboard held more than a field takes
};
struct PasteErrorMsg {
  std::string error;
};

struct TextInput {
  std::u32string value;
  std::size_t pos = 0;          // cursor index into value
  std::size_t windowStart = 0;  // visible part: [windowStart, windowEnd)
  std::size_t windowEnd = 0;
  bool focused = false;
  bool cursorVisible = false;  // blink phase
  std::uint64_t blinkGeneration = 0;
  // Names this field's blink timer, so that a new one cancels the pending one;
  // copies of the field are the same field and share it.
  std::uint64_t blinkTimerId = nextBlinkTimerId();
  std::string prompt = "> ";
  int visibleWidth = 0;   // columns of text
  std::string lastError;  // a failed or cut paste says so here
  // Counts the changes of the text: a reader that remembers it knows, without
  // reading the text, whether it changed.
  std::uint64_t revision = 0;
  ClipboardChoice clipboard;  // what Ctrl+V runs; none: the paste fails with a message

  // Focus on, cursor visible; returns the command that starts the blink
  // afresh (it replaces the field's pending timer).
  Cmd focus();
  // Focus off, cursor hidden; returns the command that cancels the pending
  // blink timer, so that a field without focus wakes nothing.
  Cmd blur();

  // Handles one message in place; returns the blink timer started, or the
  // paste command. What the field holds is bounded (kMaxTextBytes): an
  // insertion, typed or pasted, takes what fits and the rest is dropped,
  // with a word in lastError.
  Cmd update(const Msg& msg);

  std::string text() const;  // value as UTF-8

  // The part of the text the window shows, from the window's start (a
  // cluster boundary): drawing and measuring look at it only, whatever the
  // length of the text.
  struct VisiblePart {
    std::u32string_view chars;
    std::size_t cursor = 0;     // in chars; chars.size() when after the window
    std::size_t cursorEnd = 0;  // the end of the cluster under the cursor
    bool cursorInside = false;
    int width = 0;  // cells of chars
  };
  VisiblePart visiblePart() const;
  // Columns the row takes.
  int cells() const;

 private:
  static std::uint64_t nextBlinkTimerId();
  std::string blinkTimerKey() const;
  Cmd blinkTimer() const;
  void insert(std::string_view utf8);
  bool applyKey(const std::string& key);
  void wordForward();
  void wordBackward();
  void deleteWordBackward();
  void deleteWordForward();
  void updateWindow();
};

// The most text a field holds, in UTF-8 bytes: far more than a line anybody
// types, and a paste of a whole file stays cheap to edit and to search with.
inline constexpr std::size_t kMaxTextBytes = 64 * 1024;

// How long one blink phase lasts.
inline constexpr std::chrono::milliseconds kBlinkInterval{530};

}  // namespace term
