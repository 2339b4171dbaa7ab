#pragma once
// Small trees laid out as images lay out `ujust` and its justfiles, each with
// the root justfile found in it and the catalogue the browser makes of it. In
// a tree, "bin/ujust" is the `ujust` found on PATH, "ublue-os/justfile" and
// "ublue-os/just/00-entry.just" stand for the system's two fixed roots and
// "ublue-os/just" for the recipe folder; "{root}" in a file stands for the
// tree's absolute folder. The same trees are held against `just` itself,
// over the root found (or, without one, a root importing the folder's files).

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/root_justfile.hpp"
#include "tests/catalogue/fixture_sets.hpp"

namespace catalogue::testing {

// What stands at "bin/ujust" besides the files written.
enum class UjustKind { AsWritten, Fifo, Huge };

struct RootSet {
  const char* label;
  std::vector<FixtureFile> files;
  const char* root;      // the root found, below the tree's folder; nullptr for none
  std::string expected;  // see describe()
  UjustKind ujust = UjustKind::AsWritten;
};

inline void PrintTo(const RootSet& set, std::ostream* os) {
  *os << set.label;
}

inline RecipeSearch searchIn(const std::filesystem::path& tree) {
  return {.ujust = (tree / "bin/ujust").string(),
          .systemJustfile = (tree / "ublue-os/justfile").string(),
          .entryJustfile = (tree / "ublue-os/just/00-entry.just").string(),
          .recipeDirectory = (tree / "ublue-os/just").string()};
}

inline void writeRootSet(const std::filesystem::path& tree, const RootSet& set) {
  writeFixture(tree, {set.label, set.files, ""});
  const std::filesystem::path ujust = tree / "bin/ujust";
  std::filesystem::create_directories(ujust.parent_path());
  if (set.ujust == UjustKind::Fifo && ::mkfifo(ujust.c_str(), 0755) != 0)
    throw std::runtime_error("mkfifo failed");
  if (set.ujust == UjustKind::Huge) {
    // A script that would name a root, past the bound on a script's size.
    std::string script =
        "#!/bin/sh\nexec just --justfile " + (tree / "alt.justfile").string() + " \"$@\"\n";
    while (script.size() <= 64 * 1024) script += "# padding of a script too large to be one\n";
    std::ofstream(ujust, std::ios::binary) << script;
    std::ofstream(tree / "alt.justfile", std::ios::binary) << "from-huge-script:\n";
  }
}

// The roots of main-based images and of Bluefin, as far as a tree needs them.
inline const char* const kSystemRoot =
    "set allow-duplicate-recipes := true\nset ignore-comments := true\n\n"
    "_default:\n    @just --list\n\n"
    "import \"{root}/ublue-os/just/00-default.just\"\n"
    "import \"{root}/ublue-os/just/10-update.just\"\n"
    "import? \"{root}/ublue-os/just/60-custom.just\"\n";

inline const std::vector<RootSet>& rootSets() {
  static const std::vector<RootSet> sets = {
      {"a ujust script names a root outside the folder that imports one of two folder files",
       {{"bin/ujust",
         "#!/usr/bin/bash\n# Run just on the image's root justfile.\n"
         "exec /usr/bin/just --justfile \"{root}/etc/justfile\" \"${@}\"\n"},
        {"etc/justfile",
         "set allow-duplicate-recipes\nimport \"{root}/ublue-os/just/a.just\"\n\n"
         "# the root's own\nfrom-root:\n    true\n"},
        {"ublue-os/just/a.just", "# in a\n[group('apps')]\nin-a:\n    true\n"},
        {"ublue-os/just/dx.just", "# a helper file run with just -f\ndx-tools:\n    true\n"},
        {"ublue-os/justfile", "# not the root here\nsystem-root:\n"}},
       "etc/justfile",
       "Apps[in-a=in a] General[from-root=the root's own]"},
      {"an 00-entry.just that leaves a helper file out",
       {{"bin/ujust",
         "#!/usr/bin/bash\n/usr/bin/just --justfile {root}/gone/00-entry.just \"$@\"\n"},
        {"ublue-os/just/00-entry.just",
         "# vim: set ft=make :\n\n"
         "import \"{root}/ublue-os/just/apps.just\"\n"
         "import \"{root}/ublue-os/just/system.just\"\n"
         "import? \"{root}/ublue-os/just/60-custom.just\"\n\n"
         "# Show the help\n_default:\n    @ujust --list\n"},
        {"ublue-os/just/apps.just",
         "# Install the apps\n[group('Apps')]\ninstall-apps:\n    true\n"},
        {"ublue-os/just/system.just",
         "alias upgrade := update\n\n# Update the system\n[group(\"system\")]\nupdate:\n"
         "    topgrade\n"},
        {"ublue-os/just/dx.just",
         "[group('Developer')]\ndx-groups:\n    true\ndx-tools:\n    true\n"},
        {"ublue-os/just/ai.just", "# Ollama\nollama:\n    true\n"}},
       "ublue-os/just/00-entry.just",
       "Apps[install-apps=Install the apps] System[update=Update the system]"},
      {"a root beside the folder, as on main-based images",
       {{"bin/ujust", "#!/usr/bin/bash\nJUST_JUSTFILE={root}/ublue-os/justfile just \"$@\"\n"},
        {"ublue-os/justfile", kSystemRoot},
        {"ublue-os/just/00-default.just", "# Show the changelog\nchangelog:\n    true\n"},
        {"ublue-os/just/10-update.just",
         "# Update everything\n[group('system')]\nupdate:\n    true\n"},
        {"ublue-os/just/00-entry.just", "# never read while the other root is there\nentry:\n"},
        {"ublue-os/just/99-unimported.just", "# not imported\nleft-out:\n"}},
       "ublue-os/justfile",
       "General[changelog=Show the changelog] System[update=Update everything]"},
      {"no root: every recipe file of the folder",
       {{"bin/ujust", "#!/bin/sh\necho no justfile named here\n"},
        {"ublue-os/just/a.just", "# from a\nfrom-a:\n"},
        {"ublue-os/just/b.just", "# from b\nfrom-b:\n"}},
       nullptr,
       "General[from-a=from a, from-b=from b]"},
      {"a ujust that is a binary names nothing",
       {{"bin/ujust", "#!/bin/sh\nexec just -f {root}/alt.justfile\n" + std::string("\0\x7f"
                                                                                    "ELF\x02\x01",
                                                                                    6)},
        {"alt.justfile", "from-binary:\n"},
        {"ublue-os/justfile", "# the system root\nsystem-root:\n"}},
       "ublue-os/justfile",
       "General[system-root=the system root]"},
      {"a ujust without a #! line names nothing",
       {{"bin/ujust", "exec just -f {root}/alt.justfile\n"},
        {"alt.justfile", "from-plain-text:\n"},
        {"ublue-os/justfile", "# the system root\nsystem-root:\n"}},
       "ublue-os/justfile",
       "General[system-root=the system root]"},
      {"a ujust that is a FIFO is not opened",
       {{"ublue-os/justfile", "# the system root\nsystem-root:\n"}},
       "ublue-os/justfile",
       "General[system-root=the system root]",
       UjustKind::Fifo},
      {"a ujust too large for a script names nothing",
       {{"ublue-os/justfile", "# the system root\nsystem-root:\n"}},
       "ublue-os/justfile",
       "General[system-root=the system root]",
       UjustKind::Huge},
  };
  return sets;
}

}  // namespace catalogue::testing
