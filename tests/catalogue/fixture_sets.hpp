/*
 * Holds a table of recipe-file layouts and the helpers that put one of them on disk. A test takes
 * a set from fixtureSets(), lets writeFixture() lay its files out below a folder, loads that
 * folder's "just" with homeOf() as the home folder, and compares the described catalogue with the
 * set's expected text. Both helpers must get the same root, since absolute imports are filled in
 * with it and the home folder is looked up below it. Sets reuse paths such as "just/a.just", so
 * each one needs an empty folder of its own: a file left over from another set would be read along
 * with it. The functions are inline so that several test sources of one program can include them.
 */
#pragma once
// Sets of recipe files laid out as on real images, each with the catalogue the
// browser makes of them. The recipe directory is the set's folder "just";
// other files lie beside it, and "{root}" in a file stands for the set's
// absolute folder. The same sets are held against `just` itself, reading the
// directory's files through one root file that imports them in name order with
// `set allow-duplicate-recipes`.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace catalogue::testing {

// The table fills this by position, path first. Both members are strings, so swapping them would
// still compile.
struct FixtureFile {
  // Must be relative: joined to the root with "/", an absolute path would replace the root and the
  // file would land outside the set's folder. The place decides how a file is reached: one
  // directly in "just" is read as part of the recipe directory, while one such as "else/x.just"
  // counts only if something imports it.
  std::string path;  // below the set's folder
  // Written as it stands except for "{root}". Interpolations such as "{{NAME}}" come through
  // unchanged, but "{{root}}" contains the placeholder and would be altered, so no recipe here can
  // interpolate a parameter called root. In the literals, a \x escape takes in every hex digit
  // that follows it, so text starting with 0-9 or a-f after such a byte has to go in a new
  // literal.
  std::string content;
};

// The table fills the members by position, so a new one belongs at the end with a default. Most
// sets stop after the expected text. A set that names a home folder but no reason for rejection
// has to write nullptr in between, as the "~/" set does.
struct FixtureSet {
  // Shown when a test fails and also turned into the test's name, so no two sets may share a
  // label: gtest refuses duplicate names within one suite. Only the pointer is kept, which is fine
  // for string literals.
  const char* label;
  // The order here is only the order of writing. Which definition wins follows from file names and
  // imports, so changing a name can change the expected text, while moving an entry does not.
  std::vector<FixtureFile> files;
  // Each category reads Name[recipe=description, ...], with one space between categories, which
  // stand in alphabetical order. A group such as 'system' appears as "System", and recipes without
  // a group go under "General". A recipe without a description ends at its "=", and a set that
  // should list nothing expects the empty string.
  std::string expected;  // see describe()
  // Why `just` refuses these files, where it does; the browser still reads
  // what it can.
  const char* justRejects = nullptr;
  // The folder below the set's folder that "~" stands for in imports.
  const char* home = nullptr;
};

// The home folder a set's imports of "~/..." name, or empty.
inline std::string homeOf(const std::filesystem::path& root, const FixtureSet& set) {
  // Null has to be told apart from "": joining an empty folder name would give the root itself
  // with a trailing slash, and "~/" would then find files there. With root /tmp/t and home "home"
  // the result is /tmp/t/home.
  return set.home == nullptr ? std::string() : (root / set.home).string();
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of FixtureSet.
// Without it, a failing case would be printed as a dump of the object's bytes.
inline void PrintTo(const FixtureSet& set, std::ostream* os) {
  *os << set.label;
}

// Adds files below root and removes nothing. The root should be absolute, because the imports
// written with "{root}" are meant to test absolute paths.
inline void writeFixture(const std::filesystem::path& root, const FixtureSet& set) {
  for (const FixtureFile& file : set.files) {
    // Works on a copy, since the set is shared by all callers and the text filled in differs with
    // each root.
    std::string content = file.content;
    // Each pass replaces the first placeholder left, 6 being the length of "{root}", and searches
    // again from the start. With root /tmp/t, "{root}/abs.just" becomes "/tmp/t/abs.just". The
    // loop ends only because the root's own path does not contain "{root}".
    for (std::size_t at; (at = content.find("{root}")) != std::string::npos;)
      content.replace(at, 6, root.string());
    const std::filesystem::path path = root / file.path;
    // Opening a stream creates no folders, so nested ones such as "bluebuild/justfiles/sub/deeper"
    // are made first. Folders that already exist are no error, which lets several files share one.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the whole file can be read
    // by the time the caller loads the set.
    std::ofstream(path, std::ios::binary) << content;
  }
}

// The table is built on the first call, so it is ready even for a caller that runs during static
// initialisation of another source file. The reference stays good until the program ends.
inline const std::vector<FixtureSet>& fixtureSets() {
  // Two rules explain most expected texts. A group carries on to later recipes of its file, even
  // from a definition that loses: in "the same name in two files", clean from 10 lands in System
  // after update, and the losing clean of 20 still puts only in Maintenance. Of equal names, the
  // one at the shallower import depth wins, then the earlier file. So 1-x.just, imported by the
  // later-named 2-y.just, counts one level down and loses dup to 3-w.just, while 2-x.just,
  // imported by the earlier-named 1-y.just, keeps its own depth and wins.
  static const std::vector<FixtureSet> sets = {
      {"body lines, comments and attributes of one file",
       {{"just/00-default.just",
         "# Include some of your custom scripts here!\n\n"
         "set ignore-comments := true\n\n"
         "alias upgrade := update\n\n"
         "# Configure VFIO\n[group('System')]\nconfigure-vfio ACTION=\"\":\n"
         "    #!/usr/bin/bash\n    # the cache lives in /var\n"
         "    echo \"Usage: ujust configure-vfio <option>\"\n"
         "    echo \"  https://dl.google.com/linux/direct/google-chrome.rpm\"\n"
         "    cat <<EOF\n      port: 8080\n    EOF\n\n"
         "# Update everything\n[no-cd]\n[confirm(\"Update now?\")]\nupdate:\n    topgrade\n\n"
         "[private]\nhelper-one:\n    true\n\n# A helper\n[private, no-cd]\nhelper-two:\n\n"
         "# from the comment\n[doc(\"from the doc attribute\")]\n@documented:\n    true\n\n"
         "# needs an argument\ninstall-app NAME:\n    echo {{NAME}}\n\n"
         "# Set up aliases\nsetup-aliases *args:\n    true\n\n"
         "uid := `id -u`\nafter-assignment:\n\n"
         "# section: cleaning\n\n[group(\"maintenance\")]\nclean:\n    true\n"}},
       "Maintenance[clean=] System[configure-vfio=Configure VFIO, update=Update everything, "
       "documented=from the doc attribute, setup-aliases=Set up aliases, after-assignment=]"},
      {"entry file inside the directory imports its neighbours",
       {{"just/00-entry.just",
         "# vim: set ft=make :\n\n"
         "import \"{root}/just/apps.just\"\nimport \"{root}/just/system.just\"\n"
         "import? \"{root}/just/60-custom.just\"\n\n"
         "# Show the help\n_default:\n    @ujust --list\n"},
        {"just/apps.just",
         "# Install the apps\n[group('Apps')]\ninstall-apps:\n    #!/usr/bin/bash\n"
         "    # the cache lives in /var\n    echo \"Usage: ujust install-apps <option>\"\n\n"
         "[private]\n_helper:\n    true\n"},
        {"just/system.just",
         "alias upgrade := update\n\n# Update the system\n[group(\"system\")]\nupdate:\n"
         "    topgrade\n\n[private]\nhidden-helper:\n    true\n"}},
       "Apps[install-apps=Install the apps] System[update=Update the system]"},
      {"custom file imports files under another folder",
       {{"just/60-custom.just",
         "import \"{root}/bluebuild/justfiles/my-recipes.just\"\n"
         "import \"../bluebuild/justfiles/sub/more.just\"\n"
         "import? \"{root}/bluebuild/justfiles/absent.just\"\n"},
        {"bluebuild/justfiles/my-recipes.just",
         "# Say hello\nhello:\n    echo hello\n\n# Set up my aliases\nsetup-aliases:\n    true\n"},
        {"bluebuild/justfiles/sub/more.just",
         "import 'deeper/last.just'\n\n# More things\n[group('extra')]\nmore:\n    true\n"},
        {"bluebuild/justfiles/sub/deeper/last.just", "# The last one\nlast:\n    true\n"}},
       "Extra[more=More things] General[hello=Say hello, setup-aliases=Set up my aliases, "
       "last=The last one]"},
      {"the same name in two files",
       {{"just/10-update.just",
         "# Update from 10\n[group('system')]\nupdate:\n    echo 10\n"
         "# Clean from 10\nclean:\n    echo 10\n"},
        {"just/20-clean.just",
         "# Update from 20\nupdate:\n    echo 20\n# Clean from 20\n[group('maintenance')]\n"
         "clean:\n    echo 20\n# Only in 20\nonly:\n"}},
       "Maintenance[only=Only in 20] System[update=Update from 10, clean=Clean from 10]"},
      {"a definition that counts hides the name when it is private or needs arguments",
       {{"just/a.just", "[private]\nhide-me:\n    true\nneeds ARG:\n    echo {{ARG}}\n"},
        {"just/b.just", "# public\nhide-me:\n    true\n# no arguments\nneeds:\n    true\n"}},
       ""},
      {"imported files count after the importing file and before its later neighbours",
       {{"just/a.just", "import \"../else/x.just\"\n# from a\ndup:\n"},
        {"else/x.just", "# from x\ndup:\n# x only\nx-only:\n"},
        {"just/b.just", "# from b\ndup:\n"}},
       "General[dup=from a, x-only=x only]"},
      {"a neighbour also imported counts at the depth it is first read",
       {{"just/1-x.just", "# from x\ndup:\n"},
        {"just/2-y.just", "import \"1-x.just\"\nyy:\n"},
        {"just/3-w.just", "# from w\ndup:\n"}},
       "General[yy=, dup=from w]"},
      {"a neighbour imported before it is read counts at its own depth",
       {{"just/1-y.just", "import \"2-x.just\"\nyy:\n"},
        {"just/2-x.just", "# from x\ndup:\n"},
        {"just/3-w.just", "# from w\ndup:\n"}},
       "General[yy=, dup=from x]"},
      {"relative imports from the importing file's folder, absolute ones as written",
       {{"just/main.just", "import \"sub/s.just\"\nimport \"{root}/abs.just\"\nmain:\n"},
        {"just/sub/s.just", "import \"inner.just\"\nfrom-sub:\n"},
        {"just/sub/inner.just", "inner:\n"},
        {"abs.just", "absolute:\n"}},
       "General[main=, from-sub=, inner=, absolute=]"},
      {"an optional import of what is missing, a folder or a device adds nothing",
       {{"just/a.just",
         "import? \"missing.just\"\nimport? \"{root}/folder\"\nimport? \"/dev/null\"\n"
         "# still read\nrest:\n"},
        {"folder/x.just", "in-folder:\n"}},
       "General[rest=still read]"},
      {"an import cycle ends",
       {{"just/a.just", "import \"../else/b.just\"\n# from a\nfrom-a:\n"},
        {"else/b.just", "import \"{root}/just/a.just\"\nimport \"b.just\"\n# from b\nfrom-b:\n"}},
       "General[from-a=from a, from-b=from b]",
       "circular import"},
      {"operating-system attributes leave only what runs on Linux",
       {{"just/a.just",
         "# on windows\n[windows]\nwin:\n    echo win\n"
         "# on macos\n[macos]\nmac:\n# on linux\n[linux]\nlin:\n    echo lin\n"
         "# on unix\n[unix]\nuni:\n# on openbsd\n[openbsd]\nobsd:\n"
         "# on the other BSDs or android\n[freebsd, netbsd]\n[dragonfly, android]\nbsd:\n"
         "# macos or windows\n[macos, windows]\nmacwin:\n"
         "# linux or windows, on two lines\n[windows]\n[linux]\nlinwin:\n"
         "# private on linux\n[linux, private]\nhidden-lin:\n"
         "# no category of its own\n[group('Elsewhere')]\n[windows, doc('never shown')]\n"
         "elsewhere:\n"}},
       "General[lin=on linux, uni=on unix, linwin=linux or windows, on two lines]"},
      {"a definition for another system takes no other definition's place",
       {{"just/a.just",
         "# update for windows\n[windows]\nupdate:\n# clean on linux\n[linux]\nclean:\n"
         "# clean on windows, later in the file\n[windows]\nclean:\n"
         "# helper for windows\n[windows]\nhelper:\n"},
        {"just/b.just",
         "# update everywhere\nupdate:\n# clean from b\nclean:\n[private]\nhelper:\n"
         "# only for macos\n[macos]\nmac-only:\n"}},
       "General[clean=clean on linux, update=update everywhere]"},
      {"an import of a path starting with ~/ is taken from the home folder",
       {{"just/a.just",
         "import '~/x.just'\nimport? \"~/missing.just\"\nimport? '~nobody/x.just'\n"
         "# in a\na:\n"},
        {"home/x.just", "import 'y.just'\n# from home\nhomer:\n"},
        {"home/y.just", "beside:\n"}},
       "General[a=in a, homer=from home, beside=]",
       nullptr,
       "home"},
      {"strings that span lines hide the recipes and groups they seem to hold",
       {{"just/a.just",
         "single := '\nfake-single:\n[group(\"inside\")]\n'\n"
         "triple := \"\"\"\nfake-triple:\n[group('inside')]\n\"\"\"\n"
         "fenced := ```\n  fake-fenced:\n```\n"
         "backtick := `echo\nfake-backtick:\n`\n"
         "escaped := \"abc\\\nfake-escaped:\\\ndef\"\n"
         "continued := \"a\" + \\\n  \"b\"\n"
         "# after the strings\nafter-strings:\n    echo {{single}}{{continued}}\n\n"
         "# a default over three lines\nspans a=\"x\nfake-default:\n\":\n    echo {{a}}\n"
         "# it's after them\n[group('real')]\nlast:\n    echo \"it's\"\n"}},
       "General[after-strings=after the strings, spans=a default over three lines] "
       "Real[last=it's after them]"},
      {"[private] only as an attribute, headers with spaces and calls in their defaults",
       {{"just/a.just",
         "# echo\necho-it msg=\"[private]\":\n    echo {{msg}}\n"
         "# a trailing comment\nother: # [private]\n    true\n"
         "# spaced\nspaced a = \"1\":\n    echo {{a}}\n"
         "# a call\ncalled a=env(\"X\", \"y\"):\n    echo {{a}}\n"
         "# adjacent\np a=\"x\"b=\"y\":\n    echo {{a}}{{b}}\n"
         "# needs one\nneeds b a = \"1\":\n    echo {{b}}\n"}},
       "General[echo-it=echo, other=a trailing comment, spaced=spaced, called=a call, "
       "p=adjacent]"},
      {"a byte-order mark, #! lines and Unicode white space after #",
       {{"just/a.just", "\xEF\xBB\xBF# the first line\nfirst:\n"},
        {"just/b.just",
         "\xEF\xBB\xBF#!/usr/bin/env just\nshebang-first:\n"
         "#! not a shebang here\nbang:\n"
         "#\xE3\x80\x80ideographic\nideographic:\n#\xC2\xA0no-break\nno-break:\n"}},
       "General[first=the first line, shebang-first=, bang=! not a shebang here, "
       "ideographic=ideographic, no-break=no-break]"},
      {"attribute lists with keyword arguments and the doc and group forms",
       {{"just/a.just",
         "[private, arg(\"x\", long=\"x\")]\nhidden x=\"1\":\n    echo {{x}}\n"
         "# the comment\n[doc(\"d\"), arg(\"y\", long=\"yy\")]\nwith-arg y=\"2\":\n"
         "    echo {{y}}\n"
         "[doc(\"\"\"\n    multi\n      line doc\n    \"\"\")]\nmulti-doc:\n"
         "[doc('''\n  single quotes\n''')]\nsingle-doc:\n"
         "[doc(\"  padded  \")]\npadded:\n"
         "[group: \"beta\"]\nin-beta:\n[group(\"eta\"), no-cd]\nin-eta:\nafter-eta:\n"}},
       "Beta[in-beta=] Eta[in-eta=, after-eta=] General[with-arg=d, multi-doc=multi\xEF\xBF\xBD  "
       "line doc, single-doc=single quotes, padded=padded]"},
      {"files whose names begin with a dot are not read",
       {{"just/.hidden.just", "# hidden\nhidden-file:\n"},
        {"just/..just", "dots:\n"},
        {"just/a.just", "visible:\n"}},
       "General[visible=]"},
      {"a missing import stops nothing",
       {{"just/a.just", "import \"missing.just\"\n# kept\nkept:\n"}},
       "General[kept=kept]",
       "missing import file"},
  };
  return sets;
}

}  // namespace catalogue::testing
