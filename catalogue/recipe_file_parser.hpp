#pragma once
// Classifies the lines of one recipe file: group attributes, comments and
// recipe headers. The recipe language is not otherwise parsed.

#include <string>
#include <string_view>

#include "catalogue/catalogue_builder.hpp"

namespace catalogue {

inline constexpr const char* kGeneralCategory = "General";

class RecipeFileParser {
 public:
  explicit RecipeFileParser(CatalogueBuilder& out) : out_(out) {}

  // One line of the file, without its line end.
  void line(std::string_view raw);

 private:
  CatalogueBuilder& out_;
  std::string group_ = kGeneralCategory;  // category of the next recipe
  std::string pendingDescription_;        // last comment since the previous header
};

}  // namespace catalogue
