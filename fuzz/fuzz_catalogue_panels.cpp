// Recipe-file text from the fuzz data is loaded, and the frame is drawn for
// it as the program draws it: once per category tab and once per highlighted
// row, so that every category name lands in the tab row and every recipe's
// name and description in the footer; then in the finder's rows. What comes out may hold line feeds
// and the program's own SGR styling, and no other control or escape sequence.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "browser/model.hpp"
#include "catalogue/catalogue_builder.hpp"
#include "catalogue/line_splitter.hpp"
#include "catalogue/recipe_file_parser.hpp"
#include "fuzz/shown_text_checks.hpp"
#include "render/view.hpp"
#include "term/screen/canvas.hpp"

namespace {

catalogue::Catalogue load(std::string_view content) {
  catalogue::CatalogueBuilder builder;
  {
    catalogue::RecipeFileParser parser(builder, 4096);
    catalogue::LineSplitter splitter(4096, [&parser](std::string_view line, bool overLong) {
      if (!overLong) parser.line(line);
    });
    splitter.feed(content);
    splitter.finish();
  }
  return std::move(builder).finish();
}

// The cells of the whole frame as they are written; whatever the texts, the
// frame fits the terminal, and the highlighted row is drawn.
void check(const browser::model& m, const render::Palette& p) {
  term::Canvas canvas(200, 60);
  const render::Layout l = render::draw(m, p, canvas);
  if (fuzz_checks::canvasHoldsControl(canvas)) std::abort();
  if (l.rows != 60 || l.cells > 200) std::abort();
  if (browser::highlightedRecipe(m) && !l.recipeZone(m.selectedRecipe)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const catalogue::Catalogue cat =
      load(std::string_view(reinterpret_cast<const char*>(data), size));
  browser::model m = browser::initialModelFrom(cat);
  m.colors = {term::ColorProfile::TrueColor, true};
  m = m.Update(term::WindowSizeMsg{200, 60}).first;
  static const render::Palette p = render::makePalette(m.colors);

  // A few tabs and rows are enough to reach every drawing path; more would
  // only slow the fuzzer down.
  constexpr std::size_t kMaxTabs = 8;
  constexpr std::size_t kMaxFooters = 16;
  const std::size_t tabs = std::clamp<std::size_t>(cat.categories.size(), 1, kMaxTabs);
  for (std::size_t tab = 0; tab < tabs; ++tab) {
    m.currentTab = static_cast<std::int64_t>(tab);
    m.selectedRecipe = 0;
    check(m, p);
    const std::size_t rows =
        std::clamp<std::size_t>(browser::currentRecipes(m).size(), 1, kMaxFooters / tabs);
    for (std::size_t row = 0; row < rows; ++row) {
      m.selectedRecipe = static_cast<std::int64_t>(row);
      check(m, p);
    }
  }

  // The finder's rows: each recipe's description, aliases and category in
  // them, with what a query of the data's first bytes matched emphasised.
  m.selectedRecipe = 0;
  m = m.Update(term::KeyMsg{"/", "/", false, false}).first;
  check(m, p);
  const std::string query(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4));
  m = m.Update(term::KeyMsg{"[" + query + "]", query, false, true}).first;
  check(m, p);
  return 0;
}
