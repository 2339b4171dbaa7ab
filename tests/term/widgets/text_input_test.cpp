#include "term/widgets/text_input.hpp"

#include <gtest/gtest.h>

#include <stop_token>
#include <string>

#include "term/screen/canvas.hpp"
#include "term/text/utf8.hpp"
#include "term/text/width.hpp"
#include "term/widgets/draw_text_input.hpp"

namespace {

using term::BlinkMsg;
using term::Cmd;
using term::KeyMsg;
using term::TextInput;

const std::string kCursorOn = "\x1b[7m";
const std::string kCursorOff = "\x1b[0m";

// The field's row as drawn into cells, the reverse-video cells between
// kCursorOn and kCursorOff; the row ends where drawing said it does.
std::string view(const TextInput& f, bool attributes) {
  term::Canvas c(120, 1);
  const int end = term::drawTextInput(c, f, 0, 0, attributes);
  EXPECT_EQ(end, f.cells());
  std::string row;
  bool reverse = false;
  for (int x = 0; x < end; ++x) {
    const term::Cell& cell = c.at(x, 0);
    if (cell.continuation()) continue;
    const bool on = (cell.pen.attrs & term::kReverse) != 0;
    if (on != reverse) row += on ? kCursorOn : kCursorOff;
    reverse = on;
    row += cell.grapheme();
  }
  if (reverse) row += kCursorOff;
  return row;
}

TextInput focusedField(std::u32string value = U"", std::size_t pos = 0) {
  TextInput f;
  f.visibleWidth = 75;
  (void)f.focus();
  f.value = std::move(value);
  f.pos = pos;
  return f;
}

KeyMsg named(std::string name) {
  return KeyMsg{std::move(name), "", false, false};
}
KeyMsg typed(std::string chars) {
  return KeyMsg{chars, chars, false, false};
}

std::string utf8(const std::u32string& s) {
  return term::toUtf8(s);
}

struct KeyCase {
  std::u32string text;
  std::size_t pos;
  KeyMsg key;
  std::u32string wantText;
  std::size_t wantPos;
};

TEST(TextInputKeys, EditingTable) {
  const KeyCase cases[] = {
      // Character moves stop at the ends.
      {U"abc", 1, named("right"), U"abc", 2},
      {U"abc", 3, named("ctrl+f"), U"abc", 3},
      {U"abc", 1, named("left"), U"abc", 0},
      {U"abc", 0, named("ctrl+b"), U"abc", 0},
      // Word moves: over white space, then over the word.
      {U"foo  bar baz", 0, named("alt+right"), U"foo  bar baz", 3},
      {U"foo  bar baz", 3, named("ctrl+right"), U"foo  bar baz", 8},
      {U"foo bar", 1, named("alt+f"), U"foo bar", 3},
      {U"foo bar", 7, named("alt+left"), U"foo bar", 4},
      {U"foo  bar", 5, named("ctrl+left"), U"foo  bar", 0},
      {U"foo bar", 6, named("alt+b"), U"foo bar", 4},
      {U"foo\u3000bar", 7, named("alt+b"), U"foo\u3000bar", 4},  // ideographic space
      // Deleting the word before the cursor.
      {U"foo bar", 7, named("ctrl+w"), U"foo ", 4},
      {U"foo bar  ", 9, named("alt+backspace"), U"foo ", 4},
      {U" bar", 4, named("ctrl+w"), U"", 0},
      {U"foo bar", 6, named("ctrl+w"), U"foo r", 4},
      {U"foo\u3000bar", 7, named("ctrl+w"), U"foo\u3000", 4},
      {U"abc", 0, named("ctrl+w"), U"abc", 0},
      // Deleting forward: the character under the cursor, white space, the next word.
      {U"foo bar", 0, named("alt+d"), U" bar", 0},
      {U" bar", 0, named("alt+delete"), U"", 0},
      {U"foo bar", 2, named("alt+d"), U"fo", 2},
      {U"abc", 2, named("alt+d"), U"ab", 2},
      {U"abc", 3, named("alt+d"), U"abc", 3},
      // Line deletions.
      {U"abcdef", 2, named("ctrl+k"), U"ab", 2},
      {U"abcdef", 2, named("ctrl+u"), U"cdef", 0},
      // Single characters.
      {U"abc", 2, named("backspace"), U"ac", 1},
      {U"abc", 0, named("ctrl+h"), U"abc", 0},
      {U"abc", 1, named("delete"), U"ac", 1},
      {U"abc", 3, named("ctrl+d"), U"abc", 3},
      {U"abc", 2, named("home"), U"abc", 0},
      {U"abc", 1, named("ctrl+a"), U"abc", 0},
      {U"abc", 0, named("end"), U"abc", 3},
      {U"abc", 0, named("ctrl+e"), U"abc", 3},
      // Moves and deletions take whole grapheme clusters.
      {U"a\u2600\uFE0Fb", 1, named("right"), U"a\u2600\uFE0Fb", 3},
      {U"a\u2600\uFE0Fb", 3, named("left"), U"a\u2600\uFE0Fb", 1},
      {U"ae\u0301", 3, named("backspace"), U"a", 1},
      {U"\U0001F468\u200D\U0001F469x", 0, named("delete"), U"x", 0},
      {U"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 4, named("backspace"), U"\U0001F1E9\U0001F1EA",
       2},
      // A cursor left inside a cluster stands at its start.
      {U"ae\u0301", 2, named("tab"), U"ae\u0301", 1},
      // Completion keys and other named keys do nothing.
      {U"abc", 1, named("tab"), U"abc", 1},
      {U"abc", 1, named("up"), U"abc", 1},
      {U"abc", 1, named("down"), U"abc", 1},
      {U"abc", 1, named("ctrl+n"), U"abc", 1},
      {U"abc", 1, named("ctrl+p"), U"abc", 1},
      {U"abc", 1, named("f1"), U"abc", 1},
      {U"abc", 1, named("ctrl+g"), U"abc", 1},
      // Characters go in at the cursor.
      {U"ac", 1, typed("b"), U"abc", 2},
      {U"ac", 1, typed("s"), U"asc", 2},
      {U"", 0, typed("日本"), U"日本", 2},
      {U"ab", 2, KeyMsg{"alt+q", "q", true, false}, U"abq", 3},
      // A typed run that spells a key name is still text.
      {U"", 0, typed("home"), U"home", 4},
      // A terminal paste carries its text; line breaks and tabs become spaces.
      {U"x", 1, KeyMsg{"[a\tb\nc]", "a\tb\nc", false, true}, U"xa b c", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + utf8(c.text) + "\" @" + std::to_string(c.pos) + " " + c.key.text);
    TextInput f = focusedField(c.text, c.pos);
    (void)f.update(c.key);
    EXPECT_EQ(utf8(f.value), utf8(c.wantText));
    EXPECT_EQ(f.pos, c.wantPos);
    // Short text: the window is the whole text.
    EXPECT_EQ(f.windowStart, 0u);
    EXPECT_EQ(f.windowEnd, f.value.size());
  }
}

TEST(TextInputInsert, PastedTextIsCleaned) {
  struct Case {
    std::string pasted, want;
  } cases[] = {
      {"a\tb\r\nc", "a b  c"},
      {"x\x1b[31my", "x[31my"},                      // ESC dropped, the rest stays
      {"a\x01\x7f\xc2\x85\xc2\xa0z", "a\xc2\xa0z"},  // C0, DEL, C1 go; NBSP stays
      {"a\xef\xbf\xbd\xffz", "az"},                  // replacement characters and bad bytes go
  };
  for (const auto& c : cases) {
    TextInput f = focusedField();
    (void)f.update(term::makeMsg(term::PasteMsg{c.pasted}));
    EXPECT_EQ(f.text(), c.want);
    EXPECT_EQ(f.pos, f.value.size());
  }
}

// The field holds at most 64 KiB of UTF-8, however the text comes: a paste
// by the terminal, one from the clipboard, typing. What does not fit is
// dropped whole characters at a time, and the field says so.
TEST(TextInputInsert, TheFieldHoldsAtMost64KiB) {
  std::string euros;
  for (int i = 0; i < 30000; ++i) euros += "€";  // 3 bytes each: 90000 bytes
  TextInput f = focusedField();
  (void)f.update(KeyMsg{"[" + euros + "]", euros, false, true});
  EXPECT_EQ(f.text().size(), term::kMaxTextBytes - 1) << "21845 whole characters";
  EXPECT_EQ(f.value.size(), 21845u);
  EXPECT_NE(f.lastError.find("64 KiB"), std::string::npos) << f.lastError;

  // One byte is left: a letter fits, a euro sign does not.
  f.lastError.clear();
  (void)f.update(typed("€"));
  EXPECT_EQ(f.value.size(), 21845u);
  EXPECT_NE(f.lastError, "");
  (void)f.update(typed("a"));
  EXPECT_EQ(f.text().size(), term::kMaxTextBytes);

  // Room made, a clipboard paste takes what fits and tells of the rest, also
  // of a rest the clipboard reader never read.
  (void)f.update(named("ctrl+u"));
  f.lastError.clear();
  (void)f.update(term::makeMsg(term::PasteMsg{"short", true}));
  EXPECT_EQ(f.text(), "short");
  EXPECT_NE(f.lastError, "");
}

TEST(TextInputInsert, UnfocusedFieldIgnoresEverything) {
  TextInput f;
  f.visibleWidth = 75;
  f.value = U"abc";
  f.pos = 1;
  EXPECT_TRUE(f.update(typed("x")).empty());
  EXPECT_TRUE(f.update(term::makeMsg(term::PasteMsg{"y"})).empty());
  EXPECT_TRUE(f.update(named("ctrl+v")).empty());
  EXPECT_TRUE(f.update(term::makeMsg(term::PasteErrorMsg{"boom"})).empty());
  EXPECT_EQ(f.text(), "abc");
  EXPECT_EQ(f.pos, 1u);
  EXPECT_EQ(f.lastError, "");
}

TEST(TextInputInsert, PasteFailureIsKeptAndChangesNothingElse) {
  TextInput f = focusedField(U"abc", 1);
  EXPECT_TRUE(f.update(term::makeMsg(term::PasteErrorMsg{"no clipboard"})).empty());
  EXPECT_EQ(f.lastError, "no clipboard");
  EXPECT_EQ(f.text(), "abc");
  EXPECT_EQ(f.pos, 1u);
}

TEST(TextInputInsert, CtrlVAsksForThePasteAndChangesNothingYet) {
  TextInput f = focusedField(U"abc", 1);
  const Cmd cmd = f.update(named("ctrl+v"));
  EXPECT_EQ(cmd.kind(), Cmd::Kind::Task);
  EXPECT_EQ(f.text(), "abc");
  EXPECT_EQ(f.pos, 1u);
}

TEST(TextInputView, CursorCellAndFilling) {
  struct Case {
    const char* name;
    std::u32string text;
    std::size_t pos;
    bool focused, visiblePhase, attributes;
    std::string want;
  } cases[] = {
      {"empty focused", U"", 0, true, true, true,
       "> " + kCursorOn + " " + kCursorOff + std::string(75, ' ')},
      {"cursor inside", U"abc", 1, true, true, true,
       "> a" + kCursorOn + "b" + kCursorOff + "c" + std::string(73, ' ')},
      {"cursor at end", U"abc", 3, true, true, true,
       "> abc" + kCursorOn + " " + kCursorOff + std::string(72, ' ')},
      {"hidden phase", U"abc", 1, true, false, true, "> abc" + std::string(73, ' ')},
      {"no focus", U"abc", 1, false, true, true, "> abc" + std::string(73, ' ')},
      {"no attributes", U"abc", 1, true, true, false, "> abc" + std::string(73, ' ')},
      {"wide characters", U"日本", 0, true, true, true,
       "> " + kCursorOn + "日" + kCursorOff + "本" + std::string(72, ' ')},
      {"the cursor cell is a whole cluster", U"\u2600\uFE0Fe\u0301", 2, true, true, true,
       "> \u2600\uFE0F" + kCursorOn + "e\u0301" + kCursorOff + std::string(73, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextInput f = focusedField(c.text, c.pos);
    (void)f.update(named("tab"));  // lays out the window
    f.focused = c.focused;
    f.cursorVisible = c.visiblePhase;
    const std::string row = view(f, c.attributes);
    EXPECT_EQ(row, c.want);
    EXPECT_EQ(term::displayWidth(row), 78);
  }
}

std::string lastChars(const std::string& s, std::size_t n) {
  return s.substr(s.size() - n);
}

TEST(TextInputWindow, LongTextScrollsWithTheCursorAndTheRowStays78Cells) {
  TextInput f = focusedField();
  std::string typedText;
  for (int i = 0; i < 100; ++i) {
    const std::string ch(1, static_cast<char>('a' + i % 26));
    typedText += ch;
    (void)f.update(typed(ch));
    ASSERT_EQ(term::displayWidth(view(f, true)), 78) << "after " << i + 1 << " characters";
  }
  // The last 75 characters, then the blank cursor cell.
  EXPECT_EQ(f.windowStart, 25u);
  EXPECT_EQ(f.windowEnd, 100u);
  EXPECT_EQ(view(f, true), "> " + lastChars(typedText, 75) + kCursorOn + " " + kCursorOff);

  // Home: the first 76 characters, the cursor on the first.
  (void)f.update(named("home"));
  EXPECT_EQ(f.windowStart, 0u);
  EXPECT_EQ(f.windowEnd, 76u);
  EXPECT_EQ(view(f, true), "> " + kCursorOn + "a" + kCursorOff + typedText.substr(1, 75));

  // Moving inside the window leaves it where it is.
  for (int i = 0; i < 10; ++i) (void)f.update(named("right"));
  EXPECT_EQ(f.windowStart, 0u);
  EXPECT_EQ(f.windowEnd, 76u);

  // End: back to the last page; the cursor cell is blank.
  (void)f.update(named("end"));
  EXPECT_EQ(f.windowStart, 25u);
  EXPECT_EQ(f.windowEnd, 100u);
  EXPECT_EQ(term::displayWidth(view(f, true)), 78);

  // Cursor on the window's last character moved past its right edge: the window
  // ends at the cursor and the cell is drawn blank though a character lies under it.
  (void)f.update(named("home"));
  for (int i = 0; i < 76; ++i) (void)f.update(named("right"));
  EXPECT_EQ(f.pos, 76u);
  EXPECT_EQ(f.windowStart, 1u);
  EXPECT_EQ(f.windowEnd, 76u);
  EXPECT_EQ(view(f, true), "> " + typedText.substr(1, 75) + kCursorOn + " " + kCursorOff);

  // Deleting down to a short text shows all of it again.
  (void)f.update(named("ctrl+k"));
  (void)f.update(named("ctrl+u"));
  EXPECT_EQ(f.text(), "");
  EXPECT_EQ(view(f, true), "> " + kCursorOn + " " + kCursorOff + std::string(75, ' '));
}

TEST(TextInputWindow, WideCharactersFillTheWindowByWidth) {
  TextInput f = focusedField();
  for (int i = 0; i < 40; ++i) (void)f.update(typed("日"));  // 80 columns
  // At the end: as many characters as fit in 75 columns, i.e. 37.
  EXPECT_EQ(f.windowEnd, 40u);
  EXPECT_EQ(f.windowStart, 3u);
  std::string row = view(f, true);
  EXPECT_EQ(term::displayWidth(row), 78);

  // At the start: as many as fit in 76 columns, i.e. 38, the first under the cursor.
  (void)f.update(named("home"));
  EXPECT_EQ(f.windowStart, 0u);
  EXPECT_EQ(f.windowEnd, 38u);
  row = view(f, true);
  EXPECT_EQ(row.substr(0, 2 + kCursorOn.size() + 3), "> " + kCursorOn + "日");
  EXPECT_EQ(term::displayWidth(row), 78);
}

TEST(TextInputBlink, OnlyTheNewestTimerFlipsThePhase) {
  TextInput f;
  f.visibleWidth = 75;
  const Cmd focusCmd = f.focus();
  EXPECT_EQ(focusCmd.kind(), Cmd::Kind::Tick);
  EXPECT_TRUE(f.cursorVisible);
  const auto focusGeneration = f.blinkGeneration;

  // A timer from before the focus cannot start the blinking.
  EXPECT_TRUE(f.update(term::makeMsg(BlinkMsg{focusGeneration - 1})).empty());
  EXPECT_TRUE(f.cursorVisible);

  // The newest timer flips the phase and starts the next one.
  Cmd next = f.update(term::makeMsg(BlinkMsg{focusGeneration}));
  EXPECT_EQ(next.kind(), Cmd::Kind::Tick);
  EXPECT_FALSE(f.cursorVisible);
  EXPECT_GT(f.blinkGeneration, focusGeneration);
  // Its predecessor is now stale.
  EXPECT_TRUE(f.update(term::makeMsg(BlinkMsg{focusGeneration})).empty());
  EXPECT_FALSE(f.cursorVisible);

  // A cursor move shows the cursor and restarts the timer.
  (void)f.update(typed("a"));
  EXPECT_TRUE(f.cursorVisible);
  const auto typingGeneration = f.blinkGeneration;
  EXPECT_GT(typingGeneration, focusGeneration + 1);

  // An edit that leaves the cursor where it is starts no timer.
  (void)f.update(named("home"));
  const auto homeGeneration = f.blinkGeneration;
  EXPECT_TRUE(f.update(named("delete")).empty());
  EXPECT_EQ(f.blinkGeneration, homeGeneration);

  // Losing the focus cancels the pending timer; without focus even the
  // newest one would do nothing.
  const Cmd cancel = f.blur();
  EXPECT_EQ(cancel.kind(), Cmd::Kind::CancelTick);
  EXPECT_EQ(cancel.tickKey(), focusCmd.tickKey());
  EXPECT_FALSE(f.cursorVisible);
  EXPECT_TRUE(f.update(term::makeMsg(BlinkMsg{f.blinkGeneration})).empty());
  EXPECT_FALSE(f.cursorVisible);
}

TEST(TextInputBlink, TimerIsATickOfTheNewestGenerationThatReplacesTheFieldsLastOne) {
  TextInput f;
  const Cmd first = f.focus();
  ASSERT_EQ(first.kind(), Cmd::Kind::Tick);
  EXPECT_EQ(first.tickDelay(), term::kBlinkInterval);
  const auto* blink = term::customAs<BlinkMsg>(first.tickMsg());
  ASSERT_NE(blink, nullptr);
  EXPECT_EQ(blink->generation, f.blinkGeneration);

  // The next timer of the same field replaces it; another field's does not.
  f.value = U"ab";
  const Cmd second = f.update(named("right"));
  ASSERT_EQ(second.kind(), Cmd::Kind::Tick);
  EXPECT_EQ(term::customAs<BlinkMsg>(second.tickMsg())->generation, f.blinkGeneration);
  EXPECT_EQ(second.tickKey(), first.tickKey());
  EXPECT_FALSE(first.tickKey().empty());
  TextInput other;
  EXPECT_NE(other.focus().tickKey(), first.tickKey());
}

}  // namespace
