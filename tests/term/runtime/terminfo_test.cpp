/*
 * Checks how the program decides whether a terminal has an alternate screen, first from an entry's
 * bytes and then through the lookup that finds the entry. compiledEntry() builds entries in
 * memory; the tests parse them directly, damage single bytes, or write them to a temporary folder
 * that fakeEnv points the lookup at. Parsing has three results: true, false for a readable entry
 * without a usable smcup, and no value for bytes that do not hold together. The lookup has two,
 * and answers true when it finds no entry.
 */
#include "term/runtime/terminfo.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A compiled entry in the legacy format with the given string capabilities
// (index to text); `numberBytes` 4 makes it the 32-bit number format.
std::string compiledEntry(const std::map<int, std::string>& strings, int numberBytes = 2) {
  const std::string names = "test|made up terminal";
  const int boolCount = 3, numberCount = 2;
  int stringCount = 0;
  // The offset array reaches just to the highest index given: index 28 makes 29 slots, while index
  // 5 alone makes 6 and leaves no place for smcup.
  for (const auto& [index, text] : strings) stringCount = std::max(stringCount, index + 1);
  std::string table;
  std::vector<int> offsets(static_cast<std::size_t>(stringCount), -1);
  for (const auto& [index, text] : strings) {
    // Taken before the text is added, so it is where the text starts. With the 7-byte string at
    // index 5 and smcup at 28 the offsets are 0 and 8; the other 27 stay -1, which marks them
    // absent.
    offsets[static_cast<std::size_t>(index)] = static_cast<int>(table.size());
    table += text;
    table += '\0';
  }
  std::string out;
  const auto put16 = [&](int v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
  };
  put16(numberBytes == 4 ? 01036 : 0432);
  put16(static_cast<int>(names.size() + 1));
  put16(boolCount);
  put16(numberCount);
  put16(stringCount);
  put16(static_cast<int>(table.size()));
  out += names;
  out += '\0';
  out.append(static_cast<std::size_t>(boolCount), '\1');
  // The numbers start at an even byte: 12 bytes of header, 22 of names and 3 flags make 37, so one
  // byte of padding follows.
  if (out.size() % 2 != 0) out += '\0';
  out.append(static_cast<std::size_t>(numberCount * numberBytes), '\x50');
  for (int offset : offsets) put16(offset);
  return out + table;
}

constexpr int kSmcup = 28;

TEST(Terminfo, SmcupDecidesTheAlternateScreen) {
  struct Case {
    const char* what;
    std::string entry;
    std::optional<bool> altScreen;
  } cases[] = {
      {"smcup present", compiledEntry({{5, "\x1b[H\x1b[2J"}, {kSmcup, "\x1b[?1049h"}}), true},
      {"smcup present, 32-bit numbers", compiledEntry({{kSmcup, "\x1b[?1049h"}}, 4), true},
      {"smcup absent", compiledEntry({{5, "\x1b[H\x1b[2J"}, {kSmcup + 3, "x"}}), false},
      {"fewer strings than smcup's place", compiledEntry({{5, "\x1b[H\x1b[2J"}}), false},
      {"smcup empty", compiledEntry({{kSmcup, ""}}), false},
      {"not an entry", "#!/bin/sh\necho hello\n", std::nullopt},
      {"only a header", compiledEntry({{kSmcup, "x"}}).substr(0, 12), std::nullopt},
      {"cut in the string table", compiledEntry({{kSmcup, "\x1b[?1049h"}}).substr(0, 60),
       std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(term::entryHasAltScreen(c.entry), c.altScreen) << c.what;

  // Offsets and sizes that point outside the bytes.
  const std::string smcup = "\x1b[?1049h";
  const std::string entry = compiledEntry({{kSmcup, smcup}});
  std::string bigTable = entry;
  // Bytes 10 and 11 hold the table's size, low byte first: this claims 32767 bytes where 9 follow.
  bigTable[10] = '\xff';
  bigTable[11] = '\x7f';  // a string table of 32 KiB
  EXPECT_EQ(term::entryHasAltScreen(bigTable), std::nullopt);
  std::string negativeCount = entry;
  // Bytes 8 and 9 hold the string count; 0xfff0 as a signed 16-bit number is -16.
  negativeCount[8] = '\xf0';
  negativeCount[9] = '\xff';
  EXPECT_EQ(term::entryHasAltScreen(negativeCount), std::nullopt);
  std::string farOffset = entry;
  // smcup has the highest index, so its offset is the last one before the table: 109 - 8 - 1 - 2 =
  // 98.
  const std::size_t smcupOffsetAt = entry.size() - smcup.size() - 1 - 2;
  farOffset[smcupOffsetAt] = '\x00';
  farOffset[smcupOffsetAt + 1] = '\x70';  // past the table
  // The entry still holds together, so one bad offset makes only that capability missing: false,
  // not an empty result.
  EXPECT_EQ(term::entryHasAltScreen(farOffset), false);
}

TEST(Terminfo, TheSystemEntriesOfCommonTerminals) {
  if (term::readTerminfoEntry("xterm").empty()) GTEST_SKIP() << "no terminfo database here";
  for (const char* name : {"xterm", "xterm-256color"})
    EXPECT_EQ(term::entryHasAltScreen(term::readTerminfoEntry(name)), true) << name;
  for (const char* name : {"vt100", "linux"})
    EXPECT_EQ(term::entryHasAltScreen(term::readTerminfoEntry(name)), false) << name;
}

// The environment a lookup sees, with TERMINFO at a folder of our own.
std::map<std::string, std::string> fakeEnv;
// Points into fakeEnv's own string, so the result holds only until the map is assigned again.
char* lookUp(const char* name) {
  const auto it = fakeEnv.find(name);
  return it == fakeEnv.end() ? nullptr : it->second.data();
}

TEST(Terminfo, TheEntryIsLookedUpByNameWhereTerminfoPoints) {
  const fs::path dir = fs::temp_directory_path() / ("terminfo-test-" + std::to_string(::getpid()));
  fs::create_directories(dir / "n");
  fs::create_directories(dir / "6f");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the lookup reads it.
  std::ofstream(dir / "n" / "noalt") << compiledEntry({{5, "\x1b[2J"}});
  std::ofstream(dir / "6f" / "onlyhex") << compiledEntry({{5, "\x1b[2J"}});
  // Lacks smcup too, so reading it would give false; the true expected for the names aimed at it
  // shows that it was not used.
  std::ofstream(dir / "secret") << compiledEntry({{5, "\x1b[2J"}});

  struct Case {
    const char* term;
    bool altScreen;
  } cases[] = {
      {"noalt", false},    // its entry lacks smcup
      {"onlyhex", false},  // in the folder named by the first letter's code
      {"linux", false},    // the console, whatever an entry says
      {"no-such-terminal", true},
      {"../secret", true},  // a name that leaves the folders finds nothing
      {"/secret", true},
      {"", true},
  };
  for (const auto& c : cases) {
    fakeEnv = {{"TERMINFO", dir.string()}, {"TERMINFO_DIRS", dir.string()}, {"TERM", c.term}};
    EXPECT_EQ(term::terminalHasAltScreen(lookUp), c.altScreen) << c.term;
  }
  fakeEnv = {{"TERMINFO", dir.string()}};
  EXPECT_TRUE(term::terminalHasAltScreen(lookUp)) << "no TERM at all";
  fs::remove_all(dir);
}

}  // namespace
