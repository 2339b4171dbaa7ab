/*
 * Feeds raw terminal bytes to the input decoder and compares the messages that come out, each
 * turned into one line of text by `describe`. Most cases sit in a table: `decodeReads` passes a
 * row's reads through a single decoder and flushes what is held back when a quiet spell is due, so
 * where a read ends is part of what a row tests. The two tests at the end drive the decoder
 * directly, for pastes that stay open over several reads.
 */
#include "term/runtime/input_decoder.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using term::InputDecoder;
using term::Msg;

// Has no default label, so a compiler that warns about switches can point out an enumerator
// missing here. A value outside the list ends at the final "?", which no expected line contains,
// so it shows as a mismatch.
const char* buttonName(term::MouseButton b) {
  using B = term::MouseButton;
  switch (b) {
    case B::None:
      return "none";
    case B::Left:
      return "left";
    case B::Middle:
      return "middle";
    case B::Right:
      return "right";
    case B::WheelUp:
      return "wheelup";
    case B::WheelDown:
      return "wheeldown";
    case B::WheelLeft:
      return "wheelleft";
    case B::WheelRight:
      return "wheelright";
    case B::Backward:
      return "backward";
    case B::Forward:
      return "forward";
    case B::Button10:
      return "button10";
    case B::Button11:
      return "button11";
  }
  return "?";
}

// One line per message, so that a table can state expectations compactly:
//   key <text> [chars=<chars>] [alt] [paste]
//   mouse <button> <press|release|motion> <x>,<y> [shift] [alt] [ctrl]
std::string describe(const Msg& msg) {
  if (const auto* k = std::get_if<term::KeyMsg>(&msg)) {
    // Ctrl and Shift show only in the text, Alt in the text and as a flag: "\x1b[1;5C" gives "key
    // ctrl+right", while "\x1b[1;3C" gives "key alt+right alt".
    std::string s = "key " + k->text;
    // Left out when empty, which tells a named key from typed text: "\r" gives "key enter", "q"
    // gives "key q chars=q".
    if (!k->chars.empty()) s += " chars=" + k->chars;
    if (k->alt) s += " alt";
    if (k->paste) s += " paste";
    return s;
  }
  if (const auto* m = std::get_if<term::MouseMsg>(&msg)) {
    // Indexed by the enum's number, so the names must stand in the order of the enumerators, with
    // one for each.
    static const char* kActions[] = {"press", "release", "motion"};
    std::string s = std::string("mouse ") + buttonName(m->button) + " " +
                    kActions[static_cast<int>(m->action)] + " " + std::to_string(m->x) + "," +
                    std::to_string(m->y);
    if (m->shift) s += " shift";
    if (m->alt) s += " alt";
    if (m->ctrl) s += " ctrl";
    return s;
  }
  return "other";
}

// In a list of reads: no byte comes for 50 ms here, so the reader flushes.
const std::string kQuiet = "<quiet>";

// Decodes the reads as the reader does: each one as it comes, and after a
// quiet spell (and after the last read) whatever the decoder kept back. A
// "quiet" line in the result marks that the reader had to wait for it.
std::vector<std::string> decodeReads(const std::vector<std::string>& reads) {
  // One decoder for the whole row: what it keeps from one read is what the next completes, as with
  // "\x1b" followed by "[B", which gives a single "key down" and no "quiet".
  InputDecoder decoder;
  std::vector<std::string> out;
  const auto quiet = [&] {
    // With nothing kept back no line is added, so a row without "quiet" also proves that its last
    // sequence was complete. The line comes before the flush and stays even when the flush yields
    // nothing, as for the cut-off "\x1b[1;5".
    if (!decoder.hasPending()) return;
    out.push_back("quiet");
    for (const auto& m : decoder.flush()) out.push_back(describe(m));
  };
  for (const auto& r : reads) {
    if (r == kQuiet) {
      quiet();
      continue;
    }
    for (const auto& m : decoder.decode(r)) out.push_back(describe(m));
  }
  quiet();
  return out;
}

// A row of the table. An empty `expected` says that the bytes are swallowed whole and, as it has
// no "quiet" line, that nothing is left pending.
struct Case {
  const char* name;
  // A "\x" escape takes in every hex digit after it, so an input such as Esc then d must be
  // written as two adjacent literals; one that starts with a zero byte needs an explicit length,
  // or the string would end there.
  std::vector<std::string> reads;  // each element is what one read returned, or kQuiet
  std::vector<std::string> expected;
};

class DecodeTable : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeTable, GivesTheseMessages) {
  EXPECT_EQ(decodeReads(GetParam().reads), GetParam().expected);
}

// Mouse reports count columns and rows from 1, the messages from 0: "\x1b[<0;10;5M" is at 9,4. The
// older form adds 32 to each value, so byte 0x2a is 42 - 32 = 10, again column 9. Button numbers
// add up flags: 28 is 4 + 8 + 16, left with Shift, Alt and Ctrl, and 32 marks motion. Key
// modifiers are 1 plus a sum of Shift 1, Alt 2 and Ctrl 4, so 6 is Ctrl with Shift; 0 and 17 fall
// outside and are dropped.
const Case kCases[] = {
    // Printable runs.
    {"single_letter", {"q"}, {"key q chars=q"}},
    {"two_letters_in_one_read_are_one_key", {"qq"}, {"key qq chars=qq"}},
    {"two_letters_in_two_reads_are_two_keys", {"q", "q"}, {"key q chars=q", "key q chars=q"}},
    {"space_is_a_character", {" "}, {"key   chars= "}},
    {"utf8_run",
     {"h\xc3\xa9\xe2\x96\xb6"},
     {"key h\xc3\xa9\xe2\x96\xb6 chars=h\xc3\xa9\xe2\x96\xb6"}},
    {"invalid_utf8_becomes_replacement",
     {"a\xff"
      "b"},
     {"key a\xef\xbf\xbd"
      "b chars=a\xef\xbf\xbd"
      "b"}},
    {"run_stops_at_control_byte", {"ab\rc"}, {"key ab chars=ab", "key enter", "key c chars=c"}},

    // Control bytes.
    {"carriage_return_is_enter", {"\r"}, {"key enter"}},
    {"line_feed_is_ctrl_j", {"\n"}, {"key ctrl+j"}},
    {"tab", {"\t"}, {"key tab"}},
    {"del_is_backspace_bs_is_ctrl_h", {"\x7f\x08"}, {"key backspace", "key ctrl+h"}},
    {"ctrl_letters", {"\x01\x03\x1a"}, {"key ctrl+a", "key ctrl+c", "key ctrl+z"}},
    {"ctrl_symbols",
     {std::string("\x00\x1c\x1d\x1e\x1f", 5)},
     {"key ctrl+@", "key ctrl+\\", "key ctrl+]", "key ctrl+^", "key ctrl+_"}},

    // Escape and Alt.
    {"lone_esc_waits_for_quiet", {"\x1b"}, {"quiet", "key esc"}},
    {"alt_letter",
     {"\x1b"
      "d"},
     {"key alt+d chars=d alt"}},
    {"alt_letter_then_letters",
     {"\x1b"
      "qab"},
     {"key alt+q chars=q alt", "key ab chars=ab"}},
    {"alt_utf8_letter", {"\x1b\xc3\xa9"}, {"key alt+\xc3\xa9 chars=\xc3\xa9 alt"}},
    {"alt_backspace", {"\x1b\x7f"}, {"key alt+backspace alt"}},
    {"alt_enter_and_alt_ctrl", {"\x1b\r\x1b\x01"}, {"key alt+enter alt", "key alt+ctrl+a alt"}},
    {"alt_esc", {"\x1b\x1b"}, {"quiet", "key alt+esc alt"}},
    {"alt_esc_then_letter", {"\x1b\x1bq"}, {"key alt+esc alt", "key q chars=q"}},
    {"esc_before_arrow_is_alt_arrow", {"\x1b\x1b[A"}, {"key alt+up alt"}},
    {"alt_bracket_after_quiet", {"\x1b["}, {"quiet", "key alt+[ chars=[ alt"}},
    {"alt_capital_o_after_quiet", {"\x1bO"}, {"quiet", "key alt+O chars=O alt"}},

    // Cursor keys, CSI and SS3.
    {"arrows_csi",
     {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D"},
     {"key up", "key down", "key right", "key left"}},
    {"arrows_ss3", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, {"key up", "key down", "key right", "key left"}},
    {"two_arrows_in_one_read", {"\x1b[B\x1b[B"}, {"key down", "key down"}},
    {"home_end_csi_and_ss3",
     {"\x1b[H\x1b[F\x1bOH\x1bOF"},
     {"key home", "key end", "key home", "key end"}},
    {"f1_to_f4_ss3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {"key f1", "key f2", "key f3", "key f4"}},
    {"modified_arrows",
     {"\x1b[1;5C\x1b[1;3C\x1b[1;2A\x1b[1;6D\x1b[1;7B\x1b[1;3D"},
     {"key ctrl+right", "key alt+right alt", "key shift+up", "key ctrl+shift+left",
      "key alt+ctrl+down alt", "key alt+left alt"}},
    {"modified_f1", {"\x1b[1;5P"}, {"key ctrl+f1"}},
    {"shift_tab", {"\x1b[Z"}, {"key shift+tab"}},

    // Tilde keys.
    {"tilde_keys",
     {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~"},
     {"key home", "key insert", "key delete", "key end", "key pgup", "key pgdown", "key home",
      "key end"}},
    {"function_keys",
     {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~"},
     {"key f1", "key f5", "key f6", "key f10", "key f11", "key f12"}},
    {"modified_tilde_keys",
     {"\x1b[3;3~\x1b[5;5~\x1b[3;2~"},
     {"key alt+delete alt", "key ctrl+pgup", "key shift+delete"}},

    // SGR mouse.
    {"press_and_release_in_one_read",
     {"\x1b[<0;10;5M\x1b[<0;10;5m"},
     {"mouse left press 9,4", "mouse left release 9,4"}},
    {"sgr_release_names_its_button", {"\x1b[<2;1;1m"}, {"mouse right release 0,0"}},
    {"wheel",
     {"\x1b[<64;3;4M\x1b[<65;3;4M\x1b[<66;3;4M\x1b[<67;3;4M"},
     {"mouse wheelup press 2,3", "mouse wheeldown press 2,3", "mouse wheelleft press 2,3",
      "mouse wheelright press 2,3"}},
    {"extra_buttons",
     {"\x1b[<128;1;1M\x1b[<129;1;1M\x1b[<130;1;1M\x1b[<131;1;1M"},
     {"mouse backward press 0,0", "mouse forward press 0,0", "mouse button10 press 0,0",
      "mouse button11 press 0,0"}},
    {"drag_is_motion", {"\x1b[<32;7;8M"}, {"mouse left motion 6,7"}},
    {"modifiers", {"\x1b[<28;1;1M"}, {"mouse left press 0,0 shift alt ctrl"}},
    {"large_coordinates", {"\x1b[<0;300;200M"}, {"mouse left press 299,199"}},

    // Legacy X10 mouse: bytes offset by 32.
    {"x10_press_and_release_naming_no_button",
     {"\x1b[M\x20\x2a\x25\x1b[M\x23\x2a\x25"},
     {"mouse left press 9,4", "mouse none release 9,4"}},
    {"x10_wheel", {"\x1b[M\x60\x21\x21"}, {"mouse wheelup press 0,0"}},

    // Bracketed paste.
    {"paste", {"\x1b[200~hello q\x1b[201~"}, {"key [hello q] chars=hello q paste"}},
    {"paste_keeps_escapes_and_controls_inside",
     {"\x1b[200~a\x1b[Ab\r\x1b[201~"},
     {"key [a\x1b[Ab\r] chars=a\x1b[Ab\r paste"}},
    {"paste_over_two_reads",
     {"\x1b[200~one ", "two\x1b[201~"},
     {"key [one two] chars=one two paste"}},
    {"paste_end_marker_split_over_reads",
     {"\x1b[200~abc\x1b[2", "01~q"},
     {"key [abc] chars=abc paste", "key q chars=q"}},
    {"keys_around_paste",
     {"x\x1b[200~p\x1b[201~y"},
     {"key x chars=x", "key [p] chars=p paste", "key y chars=y"}},
    {"paste_after_extra_esc_is_alt_also_over_two_reads",
     {"\x1b\x1b[200~a", "b\x1b[201~", "\x1b\x1b[200~c\x1b[201~"},
     {"key alt+[ab] chars=ab alt paste", "key alt+[c] chars=c alt paste"}},
    {"empty_paste", {"\x1b[200~\x1b[201~"}, {"key [] paste"}},

    // Cut off by the end of a read and completed by the next one.
    {"esc_then_rest_of_arrow", {"\x1b", "[B"}, {"key down"}},
    {"csi_then_final_byte", {"\x1b[", "B"}, {"key down"}},
    {"ss3_then_letter", {"\x1bO", "A"}, {"key up"}},
    {"modified_arrow_split_in_parameters", {"\x1b[1;", "5C"}, {"key ctrl+right"}},
    {"sgr_mouse_split_in_parameters", {"\x1b[<64;10;", "5M"}, {"mouse wheelup press 9,4"}},
    {"wheel_burst_cut_inside_second_report",
     {"\x1b[<65;3;4M\x1b[<65;3", ";4M"},
     {"mouse wheeldown press 2,3", "mouse wheeldown press 2,3"}},
    {"sgr_mouse_over_three_reads", {"\x1b", "[<0;1", "0;5m"}, {"mouse left release 9,4"}},
    {"x10_mouse_split", {"\x1b[M\x20", "\x2a\x25"}, {"mouse left press 9,4"}},
    {"alt_letter_split", {"\x1b", "d"}, {"key alt+d chars=d alt"}},
    {"esc_esc_then_arrow", {"\x1b\x1b", "[A"}, {"key alt+up alt"}},
    {"paste_start_marker_split", {"\x1b[20", "0~hi\x1b[201~"}, {"key [hi] chars=hi paste"}},
    {"utf8_character_split", {"h\xc3", "\xa9"}, {"key h chars=h", "key \xc3\xa9 chars=\xc3\xa9"}},
    {"alt_utf8_character_split",
     {"\x1b\xe2\x96", "\xb6"},
     {"key alt+\xe2\x96\xb6 chars=\xe2\x96\xb6 alt"}},

    // Cut off, then 50 ms of quiet: decoded as a read that ended there.
    {"esc_then_quiet_then_letter", {"\x1b", kQuiet, "d"}, {"quiet", "key esc", "key d chars=d"}},
    {"cut_off_csi_dropped", {"\x1b[1;5"}, {"quiet"}},
    {"cut_off_sgr_mouse_dropped_rest_is_text",
     {"\x1b[<0;10", kQuiet, ";5M"},
     {"quiet", "key ;5M chars=;5M"}},
    {"cut_off_x10_mouse_dropped", {"\x1b[M\x20"}, {"quiet"}},
    {"cut_off_utf8_becomes_replacement",
     {"a\xe2\x96"},
     {"key a chars=a", "quiet", "key \xef\xbf\xbd\xef\xbf\xbd chars=\xef\xbf\xbd\xef\xbf\xbd"}},
    // Too long to mean anything: skipped across reads without being kept.
    {"endless_sequence_skipped_to_its_final_byte",
     {"\x1b[" + std::string(100, ';'), std::string(4000, '1'), " !Aq"},
     {"key q chars=q"}},
    {"endless_sequence_ends_at_an_odd_byte",
     {"\x1b[" + std::string(100, '2'), " 5q"},
     {"key 5q chars=5q"}},

    // Dropped: unknown, malformed.
    {"unknown_csi_dropped_rest_kept", {"\x1b[99~\x1b[5n\x1b[?1;2cq"}, {"key q chars=q"}},
    {"unknown_ss3_dropped", {"\x1bOzq"}, {"key q chars=q"}},
    {"stray_paste_end_dropped", {"\x1b[201~"}, {}},
    {"mouse_at_column_zero_dropped", {"\x1b[<0;0;5M"}, {}},
    {"oversized_numbers_dropped", {"\x1b[<0;99999999999;5M\x1b[1;99999999999A"}, {}},
    {"bad_modifier_dropped", {"\x1b[1;17A\x1b[1;0A"}, {}},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Input, DecodeTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputDecoder, OpenPasteSwallowsLaterReadsUntilItEnds) {
  InputDecoder decoder;
  // Nothing comes out while the paste is open, not even for the whole arrow sequence in the next
  // read, which is kept as text.
  EXPECT_TRUE(decoder.decode("\x1b[200~q").empty());
  EXPECT_TRUE(decoder.decode("\x1b[A").empty());
  // The same arrow bytes now follow the end marker, so they are decoded as a key again; the
  // earlier ones stay in the paste's text.
  const auto msgs = decoder.decode("\x1b[201~\x1b[A");
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(describe(msgs[0]), "key [q\x1b[A] chars=q\x1b[A paste");
  EXPECT_EQ(describe(msgs[1]), "key up");
}

TEST(InputDecoder, LongPasteKeepsItsFirstMebibyteAndStillEndsAtItsMarker) {
  InputDecoder decoder;
  EXPECT_TRUE(decoder.decode("\x1b[200~").empty());
  const std::string read(4096, 'p');
  // 300 reads of 4096 bytes make 1,228,800, past the limit of 1,048,576, which is reached after
  // 256 reads; the other 44 must be dropped without closing the paste or giving a message.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(decoder.decode(read).empty());
  // The end marker split over two reads, well past the limit.
  EXPECT_TRUE(decoder.decode("tail\x1b[2").empty());
  // Completes the marker begun in the read before. The paste closes only if the decoder still
  // looks for its end in bytes it no longer stores, and the q after it must come out as typed
  // text.
  const auto msgs = decoder.decode("01~q");
  ASSERT_EQ(msgs.size(), 2u);
  const auto& paste = std::get<term::KeyMsg>(msgs[0]);
  EXPECT_TRUE(paste.paste);
  // Equal to a run of p alone: neither "tail" nor a piece of the marker may be in it.
  EXPECT_EQ(paste.chars, std::string(std::size_t{1} << 20, 'p'));
  EXPECT_EQ(describe(msgs[1]), "key q chars=q");
}

}  // namespace
