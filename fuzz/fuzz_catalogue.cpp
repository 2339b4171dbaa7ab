// Feeds arbitrary bytes as the content of one recipe file and checks that the
// resulting catalogue is consistent, lists each name once, and that no control
// character or escape sequence of the input survives in a description or a
// category name, that each parameter kept has a name and its choices are
// words; and that on every line the scans that tell groups, comments and
// headers capture what the patterns they stand for capture. Attribute lines
// (`[private]`, `[doc(...)]`, `[windows]` and the other operating-system
// attributes) are read as they come. Import lines are read (their paths
// collected and bounded in number) but never followed: the target touches no
// file. An odd first byte stops the input at the split point, as the bound on
// bytes read stops a file that grows while it is read.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue_builder.hpp"
#include "catalogue/line_forms.hpp"
#include "catalogue/line_splitter.hpp"
#include "catalogue/recipe_file_parser.hpp"
#include "fuzz/shown_text_checks.hpp"
#include "tests/fixtures/line_patterns.hpp"

namespace {

// The same bytes of the line: the scan's capture and the pattern's.
void checkSameCapture(std::string_view line, const RE2& pattern,
                      std::optional<std::string_view> scanned) {
  if (fixtures::placeIn(line, scanned) != fixtures::patternCapture(pattern, line)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  catalogue::CatalogueBuilder builder;
  {
    catalogue::RecipeFileParser parser(builder, 64);
    // A small line limit so that over-long lines are reached often.
    catalogue::LineSplitter splitter(64, [&parser](std::string_view line, bool overLong) {
      if (overLong) {
        parser.overLongLine();
        return;
      }
      parser.line(line);
      checkSameCapture(line, fixtures::groupPattern(), catalogue::groupName(line));
      checkSameCapture(line, fixtures::commentPattern(), catalogue::commentText(line));
      checkSameCapture(line, fixtures::headerPattern(), catalogue::headerName(line));
    });
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    // Split the input at a point taken from its first byte, to cross chunk edges.
    const std::size_t cut = size == 0 ? 0 : std::min<std::size_t>(data[0], size);
    splitter.feed(content.substr(0, cut));
    if (size != 0 && (data[0] & 1) != 0) {
      splitter.cut();
    } else {
      splitter.feed(content.substr(cut));
    }
    splitter.finish();
    if (parser.imports().size() > catalogue::RecipeFileParser::kMaxImports) std::abort();
  }
  const catalogue::Catalogue cat = std::move(builder).finish();

  std::size_t perCategory = 0;
  for (const auto& [category, indexes] : cat.recipesByCat) {
    perCategory += indexes.size();
    for (const std::uint32_t index : indexes)
      if (index >= cat.allRecipes.size()) std::abort();
  }
  if (perCategory != cat.allRecipes.size() || cat.recipesByCat.size() != cat.categories.size())
    std::abort();
  for (std::size_t i = 1; i < cat.allRecipes.size(); ++i)
    if (cat.allRecipes[i - 1].name == cat.allRecipes[i].name) std::abort();
  for (const catalogue::recipe& r : cat.allRecipes) {
    if (r.name.empty() || r.name.front() == '_' || r.name.front() == '-') std::abort();
    if (fuzz_checks::holdsControl(r.description, {.tab = true})) std::abort();
    // The parameters' texts view the catalogue's own store: reading them
    // after the parser and its lines are gone is what the sanitizer watches.
    for (const catalogue::Parameter& p : r.parameters()) {
      if (p.name.empty() || p.hasDefault == p.defaultText.empty()) std::abort();
      for (const std::string_view choice : p.choices)
        if (choice.empty() || choice.find('|') != std::string_view::npos) std::abort();
    }
  }
  for (const std::string& category : cat.categories) {
    if (fuzz_checks::holdsControl(category, {.tab = true})) std::abort();
  }
  return 0;
}
