// The search row on the real binary: opening, typing, ranking, focus, closing,
// paste, quitting and launching a result, read back from the screen.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.hpp"
#include "tests/e2e/screen_queries.hpp"

namespace e2e {
namespace {

constexpr int kSearchRow = 3;
constexpr int kHelpLineOne = 5;
constexpr int kHelpLineTwo = 6;

// One category whose reading order differs from name order and from the
// ranking of "ab", so each list the screen shows can be told apart.
constexpr std::string_view kRecipes =
    "# With a prefix\n"
    "xab:\n"
    "    @echo xab\n"
    "\n"
    "# Reversed\n"
    "ba:\n"
    "    @echo ba\n"
    "\n"
    "# The plain one\n"
    "ab:\n"
    "    @echo ab\n"
    "\n"
    "# Joined by a hyphen\n"
    "a-b:\n"
    "    @echo a-b\n";

bool showsList(Session& s, const std::vector<std::string>& names, const std::string& highlighted) {
  return s.waitFor([&] {
    return listNames(s) == names && highlightedName(s) == highlighted &&
           s.row(s.rows() - 7).find("Selected: " + highlighted) != std::string::npos;
  });
}

constexpr std::string_view kTabHelp = "← → Change Category | ↑ ↓ Navigate Recipes";
constexpr std::string_view kSearchHelp = "↑ ↓ Navigate Recipes";
constexpr std::string_view kBrowsingHelp =
    "s: Toggle Search | c: Toggle Code | Enter: Select | Esc: Exit";
constexpr std::string_view kFocusedHelp =
    "s: Toggle Search | c: Toggle Code | Enter: Select | Esc: Unfocus Search";

std::string trimmed(std::string text) {
  const std::string border = "│";
  if (text.rfind(border, 0) == 0) text = text.substr(border.size());
  if (text.size() >= border.size() &&
      text.compare(text.size() - border.size(), border.size(), border) == 0) {
    text.resize(text.size() - border.size());
  }
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The two help lines between their borders, without the centring blanks.
std::pair<std::string, std::string> helpLines(const Session& s) {
  return {trimmed(s.row(kHelpLineOne)), trimmed(s.row(kHelpLineTwo))};
}

bool searchRowShows(const Session& s, const std::string& query) {
  // The cursor cell after the text is a blank; the row ends in the border.
  return s.row(kSearchRow).rfind("│> " + query + " ", 0) == 0;
}

// Letters that arrive in one read form one key message, so each letter is
// written on its own once the previous one is on the screen.
bool typeQuery(Session& s, const std::string& typedSoFar, std::string_view letters) {
  std::string query = typedSoFar;
  for (char letter : letters) {
    s.send(std::string(1, letter));
    query += letter;
    if (!s.waitFor([&] { return searchRowShows(s, query); })) return false;
  }
  return true;
}

struct Fixture {
  TempDir recipes;
  FakeUjust ujust;
  Fixture() { recipes.write("00-search.just", kRecipes); }
  Options options(int cols = 80) const {
    return {.cols = cols, .recipes = recipes.path(), .pathFirst = ujust.binDir()};
  }
};

TEST(SearchField, OpenTypeBlurCloseAndReopen) {
  Fixture f;
  Session s(f.options());
  ASSERT_TRUE(showsList(s, {"xab", "ba", "ab", "a-b"}, "xab")) << s.screen();

  // An empty query lists every recipe in name order.
  s.send("s");
  ASSERT_TRUE(showsList(s, {"a-b", "ab", "ba", "xab"}, "a-b")) << s.screen();
  EXPECT_TRUE(searchRowShows(s, "")) << s.screen();
  EXPECT_EQ(helpLines(s), std::make_pair(std::string(kSearchHelp), std::string(kFocusedHelp)))
      << s.screen();

  // Shortest matching names first; names that do not hold the letters in
  // order drop out.
  ASSERT_TRUE(typeQuery(s, "", "ab")) << s.screen();
  ASSERT_TRUE(showsList(s, {"ab", "a-b", "xab"}, "ab")) << s.screen();

  s.send(keys::esc);
  ASSERT_TRUE(s.waitFor([&] { return s.row(kHelpLineTwo).find("Esc: Exit") != std::string::npos; }))
      << s.screen();
  EXPECT_TRUE(searchRowShows(s, "ab")) << s.screen();
  s.send(keys::down);
  ASSERT_TRUE(showsList(s, {"ab", "a-b", "xab"}, "a-b")) << s.screen();

  // Without focus "s" closes the search: the tabs and the category's own list
  // come back.
  s.send("s");
  ASSERT_TRUE(showsList(s, {"xab", "ba", "ab", "a-b"}, "xab")) << s.screen();
  EXPECT_EQ(s.row(kSearchRow).find("> "), std::string::npos) << s.screen();
  EXPECT_NE(s.row(kSearchRow).find("General"), std::string::npos) << s.screen();
  EXPECT_EQ(helpLines(s), std::make_pair(std::string(kTabHelp), std::string(kBrowsingHelp)))
      << s.screen();

  // Reopening keeps the query and its results, from the first row.
  s.send("s");
  ASSERT_TRUE(s.waitFor([&] { return searchRowShows(s, "ab"); })) << s.screen();
  ASSERT_TRUE(showsList(s, {"ab", "a-b", "xab"}, "ab")) << s.screen();

  s.send(keys::esc);
  ASSERT_TRUE(s.waitFor([&] { return s.row(kHelpLineTwo).find("Esc: Exit") != std::string::npos; }))
      << s.screen();
  s.send(keys::esc);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_FALSE(f.ujust.ran());
}

TEST(SearchField, CommandLettersAreTypedWhileFocused) {
  Fixture f;
  Session s(f.options());
  ASSERT_TRUE(showsList(s, {"xab", "ba", "ab", "a-b"}, "xab")) << s.screen();
  s.send("s");
  ASSERT_TRUE(s.waitFor([&] { return searchRowShows(s, ""); })) << s.screen();

  // Neither closes the search nor opens the code panel; nothing matches.
  ASSERT_TRUE(typeQuery(s, "", "sc")) << s.screen();
  ASSERT_TRUE(s.waitFor([&] {
    return listNames(s).empty() &&
           s.row(s.rows() - 7) == "│ Selected:" + std::string(68, ' ') + "│";
  })) << s.screen();
  EXPECT_EQ(s.findRow("Available ujust recipes"), 1) << s.screen();
  EXPECT_FALSE(f.ujust.ran()) << "no dry run: the code panel stayed closed";

  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

TEST(SearchField, BracketedPasteReachesTheQuery) {
  Fixture f;
  Session s(f.options());
  ASSERT_TRUE(showsList(s, {"xab", "ba", "ab", "a-b"}, "xab")) << s.screen();
  s.send("s");
  ASSERT_TRUE(s.waitFor([&] { return searchRowShows(s, ""); })) << s.screen();

  // Several letters and a command letter in one paste, all of them text.
  s.send("\033[200~xs\033[201~");
  ASSERT_TRUE(s.waitFor([&] { return searchRowShows(s, "xs") && listNames(s).empty(); }))
      << s.screen();
  s.send("\x7f");  // backspace
  ASSERT_TRUE(s.waitFor([&] { return searchRowShows(s, "x"); })) << s.screen();
  s.send("\033[200~ab\033[201~");
  ASSERT_TRUE(s.waitFor([&] { return searchRowShows(s, "xab"); })) << s.screen();
  ASSERT_TRUE(showsList(s, {"xab"}, "xab")) << s.screen();

  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

TEST(SearchField, MouseReportsCutByTheEndOfAReadTypeNothing) {
  Fixture f;
  Session s(f.options());
  ASSERT_TRUE(showsList(s, {"xab", "ba", "ab", "a-b"}, "xab")) << s.screen();
  s.send("s");
  ASSERT_TRUE(showsList(s, {"a-b", "ab", "ba", "xab"}, "a-b")) << s.screen();

  // Wheel steps over the list, more of them at once than one read of the
  // terminal takes (4096 bytes), so that a read ends inside a report; then
  // one report written in two pieces.
  const std::string wheelDown = "\033[<65;11;11M";
  std::string burst;
  while (burst.size() <= 4800) burst += wheelDown;
  s.send(burst);
  s.send("\033[<65;11;");
  s.send("11M");
  ASSERT_TRUE(showsList(s, {"a-b", "ab", "ba", "xab"}, "xab")) << s.screen();

  // A letter typed after them is all the query holds.
  s.send("a");
  ASSERT_TRUE(s.waitFor([&] { return s.row(kSearchRow).find("a ") != std::string::npos; }))
      << s.screen();
  EXPECT_TRUE(searchRowShows(s, "a")) << s.row(kSearchRow);
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

TEST(SearchField, EnterLaunchesTheFirstResult) {
  Fixture f;
  Session s(f.options());
  ASSERT_TRUE(showsList(s, {"xab", "ba", "ab", "a-b"}, "xab")) << s.screen();
  s.send("s");
  ASSERT_TRUE(s.waitFor([&] { return searchRowShows(s, ""); })) << s.screen();
  ASSERT_TRUE(typeQuery(s, "", "ab")) << s.screen();
  // The first result is neither the first of the tab nor the first by name.
  ASSERT_TRUE(showsList(s, {"ab", "a-b", "xab"}, "ab")) << s.screen();

  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(f.ujust.args(), std::vector<std::string>{"ab"});
  EXPECT_EQ(s.outputAfterAltScreen().rfind("\033[2J\033[HRunning recipe: ab...", 0), 0u)
      << s.outputAfterAltScreen();
}

// Each cursor move sets a new blink timer; after 4,000 of them the program
// still takes keys and the cursor blinks as before once the keys stop. That
// the storm costs no thread per move is checked on the runtime's own threads
// (tests/browser/search_field_threads_test.cpp).
TEST(SearchField, AStormOfCursorMovesLeavesTheCursorBlinking) {
  Fixture f;
  Session s(f.options());
  ASSERT_TRUE(showsList(s, {"xab", "ba", "ab", "a-b"}, "xab")) << s.screen();
  s.send("s");
  ASSERT_TRUE(showsList(s, {"a-b", "ab", "ba", "xab"}, "a-b")) << s.screen();
  ASSERT_TRUE(typeQuery(s, "", "ab")) << s.screen();

  std::string moves;
  for (int i = 0; i < 4000; ++i) moves += i % 2 ? keys::right : keys::left;
  s.send(moves);
  // A letter after the storm shows once every move before it has been handled
  // (slowly, in a sanitizer build).
  s.send("c");
  ASSERT_TRUE(s.waitFor([&] { return searchRowShows(s, "abc"); }, 90s)) << s.screen();

  // "│> abc" and the cursor cell after it, which blinks again.
  constexpr int kCursorCol = 6;
  ASSERT_TRUE(s.waitFor([&] { return !s.attrs(kSearchRow, kCursorCol).reverse; })) << s.screen();
  ASSERT_TRUE(s.waitFor([&] { return s.attrs(kSearchRow, kCursorCol).reverse; })) << s.screen();

  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

// The processor time the program has used so far (all its threads), and the
// most memory it has held, from /proc.
std::chrono::milliseconds cpuTime(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  // utime and stime are fields 14 and 15; the state (field 3) comes first here.
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stol(field);
  return std::chrono::milliseconds(ticks * 1000 / ::sysconf(_SC_CLK_TCK));
}

long peakKiB(pid_t pid) {
  std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A paste of a whole mebibyte: the field keeps its first 64 KiB, and once it
// is shown the program rests (the blink costs what one cell costs), having
// held little memory at any time.
TEST(SearchField, AHugePasteIsCutAndLeavesTheProgramIdle) {
  Fixture f;
  Session s(f.options());
  ASSERT_TRUE(showsList(s, {"xab", "ba", "ab", "a-b"}, "xab")) << s.screen();
  s.send("s");
  ASSERT_TRUE(s.waitFor([&] { return searchRowShows(s, ""); })) << s.screen();

  s.send("\033[200~" + std::string(1 << 20, 'x') + "\033[201~");
  ASSERT_TRUE(s.waitFor([&] { return searchRowShows(s, std::string(75, 'x')); })) << s.screen();
  const auto before = cpuTime(s.programPid());
  s.waitFor([] { return false; }, 3s);
  const auto used = cpuTime(s.programPid()) - before;
  EXPECT_LT(used, 90ms) << "busy for " << used.count() << " ms of 3 s with no key pressed";
  const long peak = peakKiB(s.programPid());
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, 64 * 1024) << "peak " << peak << " KiB";

  // Esc leaves the field, q then quits.
  s.send("\x1b");
  s.waitFor([] { return false; }, 100ms);
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

}  // namespace
}  // namespace e2e
