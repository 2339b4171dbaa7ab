/*
 * Tests how a colour profile is chosen from the environment, what a colour text becomes under each
 * profile, and how the terminal's background is learnt from a "15;0" style text or by asking the
 * terminal. The first groups are tables of plain calls. The query tests put pipes or a
 * pseudo-terminal where the terminal would be: over pipes the whole reply is waiting before the
 * query is made, while over the pseudo-terminal it is typed only once the query has been seen, so
 * the terminal mode can be checked in between.
 */
#include "term/screen/color.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "term/screen/background_query.hpp"
#include "tests/fixtures/pseudo_terminal.hpp"

namespace {

using term::ColorProfile;
using term::Rgb;
using Env = std::map<std::string, std::string>;

// A map stands in for the process environment, so no case depends on what is set where the tests
// run. A name missing from the map comes back as nullopt, as an unset variable would.
ColorProfile profile(const Env& env, bool tty = true) {
  return term::profileFromEnvironment(
      [&](const char* name) -> std::optional<std::string> {
        const auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
      },
      tty);
}

// The rows fix an order of precedence. NO_COLOR=1 beats CLICOLOR_FORCE=1, which beats both
// CLICOLOR=0 and the lack of a terminal. Forcing gives at least sixteen colours, even with
// TERM=dumb or no TERM, and more where TERM promises more. COLORTERM=24bit under a screen TERM is
// held to 256 colours unless TERM_PROGRAM says tmux.
TEST(ColorCapability, FromTheEnvironment) {
  constexpr auto None = ColorProfile::NoColor;
  constexpr auto C16 = ColorProfile::Ansi16;
  constexpr auto C256 = ColorProfile::Ansi256;
  constexpr auto True = ColorProfile::TrueColor;
  struct Case {
    Env env;
    bool tty;
    ColorProfile expected;
  } cases[] = {
      {{{"TERM", "xterm-256color"}}, true, C256},
      {{{"TERM", "xterm-256color"}}, false, None},
      {{{"TERM", "xterm-256color"}, {"CI", "true"}}, true, None},
      {{{"TERM", "xterm-256color"}, {"NO_COLOR", "1"}}, true, None},
      {{{"TERM", "xterm-256color"}, {"NO_COLOR", ""}}, true, C256},
      {{{"TERM", "xterm-256color"}, {"NO_COLOR", "1"}, {"CLICOLOR_FORCE", "1"}}, true, None},
      {{{"TERM", "xterm-256color"}, {"CLICOLOR", "0"}}, true, None},
      {{{"TERM", "xterm-256color"}, {"CLICOLOR", "0"}, {"CLICOLOR_FORCE", "0"}}, true, None},
      {{{"TERM", "xterm-256color"}, {"CLICOLOR", "0"}, {"CLICOLOR_FORCE", "1"}}, true, C256},
      {{{"CLICOLOR_FORCE", "1"}}, false, C16},
      {{{"CLICOLOR_FORCE", "1"}, {"TERM", "dumb"}}, true, C16},
      {{{"CLICOLOR_FORCE", "1"}, {"TERM", "alacritty"}}, true, True},
      {{{"GOOGLE_CLOUD_SHELL", "true"}, {"TERM", "dumb"}}, true, True},
      {{{"COLORTERM", "TrueColor"}, {"TERM", "xterm"}}, true, True},
      {{{"COLORTERM", "24bit"}, {"TERM", "screen-256color"}}, true, C256},
      {{{"COLORTERM", "24bit"}, {"TERM", "screen"}, {"TERM_PROGRAM", "tmux"}}, true, True},
      {{{"COLORTERM", "yes"}, {"TERM", "xterm-kitty"}}, true, C256},
      {{{"COLORTERM", "true"}}, true, C256},
      {{{"TERM", "wezterm"}}, true, True},
      {{{"TERM", "xterm-ghostty"}}, true, True},
      {{{"TERM", "linux"}}, true, C16},
      {{{"TERM", "xterm"}}, true, C16},
      {{{"TERM", "screen.xterm-256color"}}, true, C256},
      {{{"TERM", "rxvt-unicode-color"}}, true, C16},
      {{{"TERM", "ansi"}}, true, C16},
      {{{"TERM", "vt100"}}, true, None},
      {{}, true, None},
  };
  for (const auto& c : cases) {
    // The rows have no names, so a failure spells out its variables to show which row it was.
    std::string desc;
    for (const auto& [k, v] : c.env) desc += k + "=" + v + " ";
    EXPECT_EQ(profile(c.env, c.tty), c.expected) << desc << (c.tty ? "tty" : "no tty");
  }
}

// Each colour text as each profile shows it: no colour at all; the sixteen
// basic colours (a colour beyond them lands on the nearest by HSLuv distance,
// of the same family); the 256 of the palette (a "#rrggbb" on its nearest cube
// entry); 24 bits for a "#rrggbb" on a true-colour terminal. A text that is no
// colour shows in the default colour everywhere.
TEST(ColorConversion, ColourTextsUnderEachProfile) {
  using term::Color;
  // The 256-colour column follows from the cube levels 0, 95, 135, 175, 215 and 255. For #acd7e6
  // the channels 172, 215 and 230 are nearest to levels 3, 4 and 4, so the index is 16 + 36*3 +
  // 6*4 + 4 = 152. Greys go to the cube too: #808080 gives 102, although the grey ramp holds that
  // very colour at 244.
  struct Case {
    std::string colour;
    Color noColor, ansi16, ansi256, trueColor;
  } cases[] = {
      {"0", {}, Color::index(0), Color::index(0), Color::index(0)},
      {"5", {}, Color::index(5), Color::index(5), Color::index(5)},
      {"8", {}, Color::index(8), Color::index(8), Color::index(8)},
      {"15", {}, Color::index(15), Color::index(15), Color::index(15)},
      {"16", {}, Color::index(0), Color::index(16), Color::index(16)},
      {"39", {}, Color::index(12), Color::index(39), Color::index(39)},    // #00afff, bright blue
      {"196", {}, Color::index(9), Color::index(196), Color::index(196)},  // #ff0000 itself
      {"231", {}, Color::index(15), Color::index(231), Color::index(231)},
      {"236", {}, Color::index(0), Color::index(236), Color::index(236)},  // near black
      {"240", {}, Color::index(8), Color::index(240), Color::index(240)},  // dark grey
      {"255", {}, Color::index(15), Color::index(255), Color::index(255)},
      // antique white: cube 230 #ffffd7, bright yellow
      {"#faebd7", {}, Color::index(11), Color::index(230), Color::rgb(250, 235, 215)},
      // light blue: cube 152 #afd7d7, bright cyan
      {"#acd7e6", {}, Color::index(14), Color::index(152), Color::rgb(172, 215, 230)},
      // grey: cube 145 #afafaf, silver
      {"#a8a8a8", {}, Color::index(7), Color::index(145), Color::rgb(168, 168, 168)},
      {"#000000", {}, Color::index(0), Color::index(16), Color::rgb(0, 0, 0)},
      {"#ffffff", {}, Color::index(15), Color::index(231), Color::rgb(255, 255, 255)},
      {"#FF0000", {}, Color::index(9), Color::index(196), Color::rgb(255, 0, 0)},
      {"#808080", {}, Color::index(8), Color::index(102), Color::rgb(128, 128, 128)},
      {"256", {}, {}, {}, {}},
      {"-1", {}, {}, {}, {}},
      {"", {}, {}, {}, {}},
      {"red", {}, {}, {}, {}},
      {"#12345", {}, {}, {}, {}},
      {"#gg0000", {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(term::terminalColor(c.colour, ColorProfile::NoColor), c.noColor) << c.colour;
    // Indexes 0 to 15 pass through unchanged. Those above are matched by colour: 16, the cube's
    // black, becomes 0, and 231, its white, becomes 15.
    EXPECT_EQ(term::terminalColor(c.colour, ColorProfile::Ansi16), c.ansi16) << c.colour;
    EXPECT_EQ(term::terminalColor(c.colour, ColorProfile::Ansi256), c.ansi256) << c.colour;
    // An index stays an index here, so 196 is not turned into rgb(255, 0, 0), though "#FF0000" is.
    EXPECT_EQ(term::terminalColor(c.colour, ColorProfile::TrueColor), c.trueColor) << c.colour;
  }
}

// Index 230 is 16 + 36*5 + 6*5 + 4, hence levels 255, 255 and 215. The grey ramp starts at 8 and
// rises by 10, so 255 is 8 + 23*10 = 238. In the last check 235 and 115 are exact midpoints and go
// up to levels 5 and 2, while 47 is just under the midpoint 47.5 and goes down to 0.
TEST(ColorConversion, XtermColours) {
  EXPECT_EQ(term::xtermColor(9), (Rgb{255, 0, 0}));
  EXPECT_EQ(term::xtermColor(230), (Rgb{255, 255, 215}));
  EXPECT_EQ(term::xtermColor(232), (Rgb{8, 8, 8}));
  EXPECT_EQ(term::xtermColor(255), (Rgb{238, 238, 238}));
  // Halfway between two cube levels takes the brighter one.
  EXPECT_EQ(term::nearestCubeIndex({235, 115, 47}), 16 + 36 * 5 + 6 * 2 + 0);
}

// The last field is the background, so "default;default;0" reads as 0 and a lone "7" counts as
// well. Only the indexes 0 to 15 are usable: "0;16" gives no background.
TEST(ColorBackground, ColorFgBgAndDarkness) {
  struct Case {
    std::string value;
    std::optional<bool> dark;  // nullopt: no usable background
  } cases[] = {
      {"15;0", true}, {"0;15", false}, {"default;default;0", true},
      {"7", false},   {"0;8", false},  {"0;16", {}},
      {"0;", {}},     {"", {}},        {"0;x", {}},
  };
  for (const auto& c : cases) {
    const auto bg = term::backgroundFromColorFgBg(c.value);
    // This has to stop the test, because a background found where none was expected would lead to
    // reading an empty c.dark below.
    ASSERT_EQ(bg.has_value(), c.dark.has_value()) << c.value;
    if (bg) {
      EXPECT_EQ(term::isDark(*bg), *c.dark) << c.value;
    }
  }
  // The two greys on either side of the boundary: 127 is the last dark one.
  EXPECT_TRUE(term::isDark({0x7f, 0x7f, 0x7f}));
  EXPECT_FALSE(term::isDark({0x80, 0x80, 0x80}));
}

// Channels of one to four hex digits are scaled to their own full range: "8" is 8/15 of 255, so
// 136, while "80" and "8080" both give 128. A fifth digit, a missing channel or an alpha channel
// spoils the answer, but a missing terminator does not.
TEST(BackgroundAnswer, Parsing) {
  // Some literals are split after an escape because \x takes every hex digit that follows:
  // "\x9d11" would be read as one number.
  struct Case {
    std::string answer;
    std::optional<Rgb> rgb;
  } cases[] = {
      {"\x1b]11;rgb:ffff/8080/0000\x1b\\", Rgb{255, 128, 0}},
      {"\x1b]11;rgb:ff/80/00\a", Rgb{255, 128, 0}},
      {"\x1b]11;rgb:f/8/0", Rgb{255, 136, 0}},
      {"\x1b]11;rgba:0000/0000/0000/ffff", {}},
      {"\x1b]11;rgb:1e1e/1e1e/2e2e", Rgb{30, 30, 46}},
      {"\x1b]11;rgb:ffff/ffff", {}},
      {"\x1b]11;rgb:fffff/0/0", {}},
      {"\x1b]11;#ffffff", {}},
      {"\x1b]10;rgb:ffff/ffff/ffff", {}},
      {"", {}},
      // The 8-bit forms of OSC and ST, raw and as UTF-8.
      {"\x9d"
       "11;rgb:ff/80/00\x9c",
       Rgb{255, 128, 0}},
      {"\xc2\x9d"
       "11;rgb:ff/80/00\xc2\x9c",
       Rgb{255, 128, 0}},
      // Broken off by a line feed, or with something after its end.
      {"\x1b]11;rgb:ff/80\n/00\a", {}},
      {"\x1b]11;rgb:ff/80/00\ax", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(term::parseBackgroundAnswer(c.answer), c.rgb) << c.answer;
}

// The terminal side of the query: a pipe for its answer and one for our query.
struct Pipes {
  // The code under test reads answer[0] and writes query[1]; the test holds the opposite ends.
  int answer[2];
  int query[2];
  // The ASSERT macros return from the function they are in, which a constructor does not allow, so
  // a failure here is only recorded.
  Pipes() {
    EXPECT_EQ(::pipe(answer), 0);
    EXPECT_EQ(::pipe(query), 0);
  }
  // All four descriptors are closed whatever the test did, so a test that closes one early must
  // put another open one in its place.
  ~Pipes() {
    for (int fd : {answer[0], answer[1], query[0], query[1]}) ::close(fd);
  }
  std::string written() {
    std::string out;
    char buf[64];
    pollfd p{query[0], POLLIN, 0};
    // The zero timeout ends the loop when the pipe is empty. A plain read would block, since the
    // writing end is still open.
    while (::poll(&p, 1, 0) > 0) {
      const ssize_t n = ::read(query[0], buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
};

// The query asks for the colour and then for the device attributes, and a terminal answers in
// order. The attributes answer therefore marks the end: a colour not seen by then is not coming,
// and one without it is not accepted.
TEST(BackgroundQuery, AcceptsTheColourOnlyBeforeTheAttributesAnswer) {
  using namespace std::chrono_literals;
  struct Case {
    std::string reply;
    std::optional<Rgb> rgb;
  } cases[] = {
      {"\x1b]11;rgb:ffff/ffff/ffff\x1b\\\x1b[?62;22c", Rgb{255, 255, 255}},
      {"\x1b]11;rgb:0000/0000/0000\a\x1b[?6c", Rgb{0, 0, 0}},
      {"\x1b[?1;2c", {}},                              // no OSC 11 support
      {"\x1b[?1;2c\x1b]11;rgb:ffff/ffff/ffff\a", {}},  // answer after the attributes
      {"\x1b]11;rgb:ffff/ffff/ffff\a", {}},            // attributes never come
      {"", {}},                                        // silence
  };
  for (const auto& c : cases) {
    Pipes p;
    ASSERT_EQ(::write(p.answer[1], c.reply.data(), c.reply.size()),
              static_cast<ssize_t>(c.reply.size()));
    // The writing end stays open, so a reply that lacks the attributes answer ends by the 50ms
    // limit and not by end of file.
    EXPECT_EQ(term::queryBackground(p.answer[0], p.query[1], 50ms), c.rgb) << c.reply;
    EXPECT_EQ(p.written(), "\x1b]11;?\x1b\\\x1b[c");
  }
}

// Bytes that belong to neither answer must come out of typeAhead() as typed, even from between the
// answers: arrow, colour, "j", attributes leaves the arrow and "j". When no answer comes, nothing
// typed is lost.
TEST(BackgroundQuery, KeysTypedBeforeTheAnswerAreKeptInOrder) {
  using namespace std::chrono_literals;
  const std::string osc = "\x1b]11;rgb:ffff/ffff/ffff\x1b\\";
  const std::string attributes = "\x1b[?62;22c";
  struct Case {
    const char* what;
    std::string reply;
    std::optional<Rgb> rgb;
    std::string typeAhead;
  } cases[] = {
      {"arrow, then the answers with a letter between", "\x1b[B" + osc + "j" + attributes,
       Rgb{255, 255, 255}, "\x1b[Bj"},
      {"arrow with modifiers is no answer", "\x1b[1;5A" + attributes, {}, "\x1b[1;5A"},
      // Keys shaped like a cursor position report (row 1, column 5 or 2).
      {"Ctrl+F3 and Shift+F3 are keys", "\x1b[1;5R\x1b[1;2R" + osc + attributes, Rgb{255, 255, 255},
       "\x1b[1;5R\x1b[1;2R"},
      {"Alt+c and a lone c are keys",
       "\x1b"
       "cc" +
           osc + attributes,
       Rgb{255, 255, 255},
       "\x1b"
       "cc"},
      {"a lone Esc before the answer", "\x1b" + osc + attributes, Rgb{255, 255, 255}, "\x1b"},
      {"a mouse report before the answer", "\x1b[<0;5;7M" + osc + attributes, Rgb{255, 255, 255},
       "\x1b[<0;5;7M"},
      {"keys and no answer at all", "abc\x1b[A", {}, "abc\x1b[A"},
      {"what comes after the attributes answer is not read", osc + attributes + "q",
       Rgb{255, 255, 255}, ""},
  };
  for (const auto& c : cases) {
    Pipes p;
    ASSERT_EQ(::write(p.answer[1], c.reply.data(), c.reply.size()),
              static_cast<ssize_t>(c.reply.size()));
    term::PendingBackgroundQuery query(p.answer[0], p.query[1]);
    EXPECT_EQ(query.collect(50ms), c.rgb) << c.what;
    EXPECT_EQ(query.typeAhead(), c.typeAhead) << c.what;
  }
}

// The answers are read a few bytes at a time, never past the attributes
// answer's last byte: what follows it is left for the loop to read as keys.
TEST(BackgroundQuery, ReadsUpToTheAttributesAnswerAndNoFurther) {
  using namespace std::chrono_literals;
  const std::string osc = "\x1b]11;rgb:0000/0000/0000\a";
  // The shortest answer is four bytes, so a single read of five would already take the "q". In the
  // last row two beginnings of an answer are each broken off by a new Esc; the third is complete
  // at its "c", and the "c" after that must stay in the pipe.
  struct Case {
    const char* what;
    std::string reply;
    std::string left;
  } cases[] = {
      {"the shortest answer, then a letter",
       "\x1b[?c"
       "q",
       "q"},
      {"a long answer, then an arrow", "\x1b[?62;1;4;22c\x1b[B", "\x1b[B"},
      {"both answers, then keys", osc + "\x1b[?1;2c" + "jk", "jk"},
      {"keys shaped like a part of the answer before it",
       "\x1b[\x1b[?\x1b[?1;2c"
       "c",
       "c"},
  };
  for (const auto& c : cases) {
    Pipes p;
    ASSERT_EQ(::write(p.answer[1], c.reply.data(), c.reply.size()),
              static_cast<ssize_t>(c.reply.size()));
    term::PendingBackgroundQuery query(p.answer[0], p.query[1]);
    query.collect(50ms);
    ::close(p.answer[1]);
    p.answer[1] = ::open("/dev/null", O_WRONLY);  // closed again by Pipes
    std::string left;
    char buf[64];
    // With the writing end closed, read returns 0 once the rest is drained; otherwise this loop
    // would block.
    for (ssize_t n; (n = ::read(p.answer[0], buf, sizeof buf)) > 0;)
      left.append(buf, static_cast<std::size_t>(n));
    EXPECT_EQ(left, c.left) << c.what;
  }
}

TEST(BackgroundQuery, RestoresTheTerminalMode) {
  using namespace std::chrono_literals;
  const fixtures::PseudoTerminal terminal;
  const termios before = terminal.settings();
  // If echo were off from the start, finding it off during the query would prove nothing. The
  // check also comes before the thread starts, as returning with an unjoined thread would end the
  // program.
  ASSERT_TRUE(before.c_lflag & ECHO);
  // A second thread has to answer, because queryBackground holds this one until the reply is in.
  std::thread answering([&] {
    // Answer once the query has arrived, as a terminal would.
    std::string seen;
    // The query may arrive in pieces; its last part shows that both questions are out.
    while (seen.find("\x1b[c") == std::string::npos) {
      if (!terminal.read(seen, 2000ms)) return;
    }
    // In line mode the reply would be held back until a newline, and with echo on it would show on
    // the screen.
    EXPECT_FALSE(terminal.settings().c_lflag & (ECHO | ICANON));
    EXPECT_TRUE(terminal.type("\x1b]11;rgb:2020/2020/2020\x1b\\\x1b[?1;2c"));
  });
  EXPECT_EQ(term::queryBackground(terminal.slave(), terminal.slave(), 2000ms), (Rgb{32, 32, 32}));
  answering.join();
  EXPECT_EQ(terminal.settings().c_lflag, before.c_lflag);
}

}  // namespace

// The query goes out when the pending query is made, so the terminal can answer
// while start-up goes on; the answer is read later, and the terminal's mode
// comes back whether the answer is collected or the query is dropped unread.
TEST(BackgroundQuery, PendingQueryIsSentAtOnceAndAnsweredLater) {
  using namespace std::chrono_literals;
  const fixtures::PseudoTerminal terminal;
  const int slave = terminal.slave();
  const termios before = terminal.settings();
  // A read that times out ends the loop too, and the comparison with the full query then fails on
  // what did arrive.
  const auto readQuery = [&] {
    std::string seen;
    while (seen.find("\x1b[c") == std::string::npos && terminal.read(seen, 2000ms)) {
    }
    return seen;
  };
  // Both rounds share one terminal, so the second also starts from the mode the first one left
  // behind.
  for (const bool collected : {true, false}) {
    {
      term::PendingBackgroundQuery query(slave, slave);
      EXPECT_EQ(readQuery(), "\x1b]11;?\x1b\\\x1b[c");
      EXPECT_FALSE(terminal.settings().c_lflag & (ECHO | ICANON));
      if (collected) {
        ASSERT_TRUE(terminal.type("\x1b]11;rgb:2020/2020/2020\a\x1b[?1;2c"));
        EXPECT_EQ(query.collect(2000ms), (Rgb{32, 32, 32}));
        // The mode is back as soon as the answer is collected, while the query object still lives.
        EXPECT_EQ(terminal.settings().c_lflag, before.c_lflag);
        EXPECT_EQ(query.collect(50ms), std::nullopt);  // answered once
      }
    }
    // The inner block has ended here, so in the round without collect() it is the destructor that
    // must have restored the mode.
    EXPECT_EQ(terminal.settings().c_lflag, before.c_lflag) << "collected: " << collected;
  }
}
