// The finder ("/"), the paging keys and the keys overlay on the real binary:
// what a person types, and what the screen shows back.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.hpp"
#include "tests/e2e/screen_queries.hpp"

namespace e2e {
namespace {

constexpr int kFinderRow = 3;

// Recipes as an image ships them: what they do is said in descriptions and
// aliases more than in names.
constexpr std::string_view kRecipes =
    "alias upgrade := update\n"
    "\n"
    "# Update the system, flatpaks and containers\n"
    "update:\n"
    "    @echo update\n"
    "\n"
    "# Toggle automatic LUKS unlocking with the TPM\n"
    "toggle-tpm2:\n"
    "    @echo tpm\n"
    "\n"
    "# Hide the GRUB menu\n"
    "hide-grub:\n"
    "    @echo hide\n"
    "\n"
    "# Show the GRUB menu\n"
    "unhide-grub:\n"
    "    @echo unhide\n"
    "\n"
    "# Show Thunderbolt devices\n"
    "thunderbolt-status:\n"
    "    @echo status\n"
    "\n"
    "# Turn HDR on for the living-room session\n"
    "configure-htpc-auto-hdr:\n"
    "    @echo hdr\n";

struct Finder {
  TempDir recipes;
  TempDir state;
  FakeUjust ujust{"fake ujust ran\n", 0, "if [ \"$1\" = -n ]; then echo dry; fi"};

  Finder() { recipes.write("00-image.just", kRecipes); }

  Options options(int cols = 80) const {
    return {.cols = cols,
            .recipes = recipes.path(),
            .env = {{"XDG_STATE_HOME", state.path().string()}},
            .pathFirst = ujust.binDir()};
  }
};

// Opens the finder and types `query`, one key at a time.
void find(Session& s, std::string_view query) {
  s.send("/");
  ASSERT_TRUE(s.waitFor([&] { return s.row(kFinderRow).find("│/ ") == 0; })) << s.screen();
  for (const char c : query) s.send(std::string(1, c));
  ASSERT_TRUE(s.waitFor([&] {
    return s.row(kFinderRow).find("/ " + std::string(query)) != std::string::npos;
  })) << s.screen();
}

TEST(Finder, FindsByDescriptionAndEnterRunsIt) {
  Finder f;
  Session s(f.options());
  ASSERT_TRUE(s.waitForScreen());
  find(s, "luks");
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "toggle-tpm2"; })) << s.screen();
  // The row says why: the description, the match emphasised; and how many matched.
  const int row = s.findRow("▶ toggle-tpm2");
  ASSERT_GE(row, 0) << s.screen();
  EXPECT_NE(s.row(row).find("Toggle automatic LUKS unlocking"), std::string::npos) << s.screen();
  const int luks = static_cast<int>(std::string_view("│▶ toggle-tpm2  Toggle automatic ").size()) -
                   4;  // "│" and "▶" take three bytes each, one cell each
  EXPECT_TRUE(s.attrs(row, luks).underline) << s.row(row);
  EXPECT_FALSE(s.attrs(row, luks - 2).underline) << s.row(row);
  EXPECT_NE(s.row(kFinderRow).find("1 of 6"), std::string::npos) << s.row(kFinderRow);
  s.send(keys::enter);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(f.ujust.args(), std::vector<std::string>{"toggle-tpm2"});
}

TEST(Finder, AnAliasFindsItsRecipeAndShowsWhy) {
  Finder f;
  Session s(f.options(160));
  ASSERT_TRUE(s.waitForScreen());
  find(s, "upgr");
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "update"; })) << s.screen();
  EXPECT_GE(s.findRow("▶ update (upgrade)  Update the system"), 0) << s.screen();
  s.send("q");  // typed, not quitting
  ASSERT_TRUE(s.waitFor([&] { return s.screenContains("No recipe matches \"upgrq\""); }))
      << s.screen();
  s.send(keys::ctrlC);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_FALSE(f.ujust.ran());
}

TEST(Finder, ANameWordRanksBeforeFuzzyNames) {
  Finder f;
  Session s(f.options());
  ASSERT_TRUE(s.waitForScreen());
  find(s, "hdr");
  ASSERT_TRUE(s.waitFor([&] {
    return highlightedName(s) == "configure-htpc-auto-hdr" &&
           s.row(kFirstListRow + 1).find("  hide-grub") != std::string::npos;
  })) << s.screen();
  // Esc closes the finder: the category view again, and Esc there quits.
  s.send(keys::esc);
  ASSERT_TRUE(s.waitFor([&] { return s.screenContains("← → Change Category"); })) << s.screen();
  s.send(keys::esc);
  EXPECT_EQ(s.waitExit(), 0);
}

TEST(Finder, ClicksAndTheWheelChooseAsInTheList) {
  Finder f;
  Session s(f.options());
  ASSERT_TRUE(s.waitForScreen());
  find(s, "grub");
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "hide-grub"; })) << s.screen();
  // The wheel over the list moves the highlight (SGR report, 1-based cells).
  s.send("\033[<65;10;10M");
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "unhide-grub"; })) << s.screen();
  s.send("\033[<64;10;10M");
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "hide-grub"; })) << s.screen();
  // A click on a name highlights it; a second click runs it.
  s.click(4, kFirstListRow + 1);
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "unhide-grub"; })) << s.screen();
  s.click(4, kFirstListRow + 1);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_EQ(f.ujust.args(), std::vector<std::string>{"unhide-grub"});
}

TEST(Finder, TypesQAndSaysWhenNothingMatches) {
  Finder f;
  Session s(f.options());
  ASSERT_TRUE(s.waitForScreen());
  find(s, "qemu");
  EXPECT_TRUE(s.waitFor([&] { return s.screenContains("No recipe matches \"qemu\""); }))
      << s.screen();
  EXPECT_NE(s.row(kFinderRow).find("0 of 6"), std::string::npos) << s.row(kFinderRow);
  s.send(keys::enter);  // nothing to run: the finder stays
  s.send(keys::ctrlC);
  EXPECT_EQ(s.waitExit(), 0);
  EXPECT_FALSE(f.ujust.ran());
}

TEST(Finder, TheNameSearchStillSearchesNamesOnly) {
  Finder f;
  Session s(f.options());
  ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "update"; })) << s.screen();
  s.send("s");
  ASSERT_TRUE(s.waitFor([&] { return s.row(kFinderRow).find("│> ") == 0; })) << s.screen();
  s.send("luks");
  ASSERT_TRUE(s.waitFor([&] { return s.row(kFinderRow).find("> luks") != std::string::npos; }))
      << s.screen();
  EXPECT_TRUE(s.waitFor([&] { return highlightedName(s).empty(); })) << s.screen();
  EXPECT_FALSE(s.screenContains("toggle-tpm2")) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

TEST(Finder, ARecipeRunFromTheBrowserComesFirstNextTime) {
  Finder f;
  {
    Session s(f.options());
    ASSERT_TRUE(s.waitForScreen());
    find(s, "thunder");
    ASSERT_TRUE(s.waitFor([&] { return highlightedName(s) == "thunderbolt-status"; }))
        << s.screen();
    s.send(keys::enter);
    ASSERT_EQ(s.waitExit(), 0);
  }
  Session s(f.options());
  ASSERT_TRUE(s.waitForScreen());
  s.send("/");
  EXPECT_TRUE(s.waitFor([&] {
    return highlightedName(s) == "thunderbolt-status" &&
           s.row(kFirstListRow + 1).find("configure-htpc-auto-hdr") != std::string::npos;
  })) << s.screen();
  // A history that is not one is taken as none, and written anew.
  s.send(keys::ctrlC);
  ASSERT_EQ(s.waitExit(), 0);
  f.state.write("ujust-tovrel/history", std::string(100, '\xff') + "\n12 ../../etc\n");
  Session again(f.options());
  ASSERT_TRUE(again.waitForScreen());
  again.send("/");
  EXPECT_TRUE(again.waitFor([&] { return highlightedName(again) == "configure-htpc-auto-hdr"; }))
      << again.screen();
  again.send(keys::enter);
  ASSERT_EQ(again.waitExit(), 0);
  const std::string history = readFile(f.state.path() / "ujust-tovrel" / "history");
  EXPECT_NE(history.find(" configure-htpc-auto-hdr\n"), std::string::npos) << history;
  EXPECT_EQ(history.find("etc"), std::string::npos) << history;
}

TEST(PagingKeys, ScrollALongDryRun) {
  TempDir recipes;
  recipes.write("00-code.just", "# Long\nlong:\n    @echo long\n");
  FakeUjust ujust("", 0,
                  "if [ \"$1\" = -n ]; then i=1; while [ $i -le 200 ]; do echo \"line $i\"; "
                  "i=$((i + 1)); done; fi");
  Session s({.recipes = recipes.path(), .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitForScreen());
  s.send("c");
  constexpr int kFirstTextRow = 3;
  const auto firstLine = [&](const std::string& line) {
    return s.waitFor([&] { return s.row(kFirstTextRow).starts_with("│" + line + " "); });
  };
  ASSERT_TRUE(firstLine("line 1")) << s.screen();
  // A page is the panel's 20 text rows.
  s.send("\033[6~");
  ASSERT_TRUE(firstLine("line 21")) << s.screen();
  // The end: the last line (the empty one after "line 200") on the last row.
  s.send("\033[F");
  ASSERT_TRUE(firstLine("line 182")) << s.screen();
  s.send("\033[5~");
  ASSERT_TRUE(firstLine("line 162")) << s.screen();
  s.send("\033[H");
  ASSERT_TRUE(firstLine("line 1")) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

TEST(KeysOverlay, ListsTheKeysUntilAKey) {
  Finder f;
  Session s(f.options());
  ASSERT_TRUE(s.waitForScreen());
  s.send("?");
  ASSERT_TRUE(s.waitFor([&] { return s.screenContains("Any key closes this list."); }))
      << s.screen();
  EXPECT_TRUE(s.screenContains("PgUp, PgDn")) << s.screen();
  EXPECT_TRUE(s.screenContains("find by name, alias or description")) << s.screen();
  // The key that closes it does nothing else: "q" does not quit.
  s.send("q");
  ASSERT_TRUE(s.waitFor([&] { return !s.screenContains("Any key closes"); })) << s.screen();
  EXPECT_TRUE(s.screenContains("Available ujust recipes")) << s.screen();
  s.send("q");
  EXPECT_EQ(s.waitExit(), 0);
}

}  // namespace
}  // namespace e2e
