#pragma once
// Small catalogues, models sized as the window-size handling sizes them, and
// golden files for the render tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "browser/layout.hpp"
#include "browser/model.hpp"
#include "catalogue/loader.hpp"
#include "render/palette.hpp"
#include "term/screen/style.hpp"
#include "term/text/width.hpp"
#include "term/widgets/viewport.hpp"
#include "tests/fixtures/catalogue.hpp"

namespace render_test {

using catalogue::recipe;

using fixtures::CategoryFixture;
using fixtures::makeCatalogue;

// Three categories; "General" in the middle holds four recipes.
inline catalogue::Catalogue smallCatalogue() {
  return makeCatalogue({
      {"Apps", {{"install-flatpaks", "Install the default flatpaks", 0}}},
      {"General",
       {{"update", "Update the system, flatpaks and containers", 0},
        {"changelogs", "Show the changelogs of the current image", 0},
        {"clean-system", "", 0},
        {"toggle-updates", "Turn automatic updates on or off", 0}}},
      {"System", {{"enroll-secure-boot-key", "Enroll the secure boot key", 0}}},
  });
}

// One category of n recipes named recipe-00000, recipe-00001, ...
inline catalogue::Catalogue numberedCatalogue(int n, const std::string& category = "General") {
  std::vector<recipe> rs;
  rs.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::string num = std::to_string(i);
    rs.push_back({"recipe-" + std::string(5 - std::min<std::size_t>(5, num.size()), '0') + num,
                  "Recipe number " + num, 0});
  }
  catalogue::Catalogue cat;
  cat.categories = {category};
  cat.recipesByCat[category] = rs;
  cat.allRecipes = rs;
  return cat;
}

// The model as the first window-size message of W x H leaves it.
inline browser::model sizedModel(const catalogue::Catalogue& cat, int w, int h) {
  const auto& p = render::palette();
  browser::model m = browser::initialModelFrom(cat);
  m.ready = true;
  m.height = h;
  m.actualWidth = w;
  m.tooSmall = !(h - 16 > 3 && 80 <= w);
  m.dualView = w >= 160;
  m.mainViewport = term::Viewport::create(w, h - 16);
  m.mainViewport.frameStyle =
      term::Style().width(80).border(p.normalBorder, {false, true, false, true});
  m.codeViewport = term::Viewport::create(80, h - 3);
  m.codeViewport.frameStyle =
      term::Style().width(80).border(p.normalBorder, {false, true, true, true});
  return m;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// Drops every escape sequence, leaving the characters as they appear on screen.
inline std::string plain(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\x1b') {
      i += term::escapeSequenceLength(text, i);
    } else {
      out += text[i++];
    }
  }
  return out;
}

inline std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The zone of the frame drawn from `m` by its old id ("leftTab", "recipe3",
// ...), as start column, start row, end column, end row.
inline std::optional<std::vector<int>> zoneRect(const browser::model& m, const std::string& id) {
  const browser::Layout l = browser::layout(m);
  std::optional<browser::Zone> z;
  if (id == "leftTab") z = l.leftTab;
  if (id == "rightTab") z = l.rightTab;
  if (id == "textInput") z = l.textInput;
  if (id == "mainViewport") z = l.mainViewport;
  if (id == "backButton") z = l.backButton;
  if (id == "codeViewport") z = l.codeViewport;
  if (id.rfind("recipe", 0) == 0) z = browser::recipeZone(m, l, std::stoll(id.substr(6)));
  if (!z) return std::nullopt;
  return std::vector<int>{z->startX, z->startY, z->endX, z->endY};
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Compares text with tests/render/golden/<name>; TOVREL_UPDATE_GOLDEN=1
// rewrites the file instead (check the new file by eye before committing it).
inline void expectGolden(const std::string& name, const std::string& text) {
  const char* src = std::getenv("TOVREL_SOURCE_DIR");
  const std::string dir = std::string(src ? src : ".") + "/tests/render/golden/";
  const std::string path = dir + name;
  const char* update = std::getenv("TOVREL_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream probe(path);
  ASSERT_TRUE(probe.good()) << "missing golden file " << path;
  EXPECT_EQ(readFile(path), text) << "golden " << name;
}

inline void noColour() {
  term::setColorEnvironmentForTesting(term::ColorProfile::NoColor, true);
}
inline void ansi256Dark() {
  term::setColorEnvironmentForTesting(term::ColorProfile::Ansi256, true);
}

}  // namespace render_test
