#pragma once
// Classifies the lines of one recipe file: group and other attribute lines,
// comments, imports and recipe headers. The recipe language is not otherwise
// parsed: an indented line belongs to a recipe body and is skipped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/attribute_line.hpp"
#include "catalogue/catalogue_builder.hpp"
#include "catalogue/spanning_line.hpp"

namespace catalogue {

inline constexpr const char* kGeneralCategory = "General";

class RecipeFileParser {
 public:
  // More import lines than this in one file are not followed; no more files
  // than that could be read in all anyway.
  static constexpr std::size_t kMaxImports = 1024;

  // `maxLineBytes` bounds a line that goes on over the lines below it too.
  RecipeFileParser(CatalogueBuilder& out, std::size_t maxLineBytes)
      : out_(out), spanning_(maxLineBytes) {}

  // One line of the file, without its line end.
  void line(std::string_view raw);
  // A line too long to keep: whatever it was, it stands between any comment
  // above it and the header below.
  void overLongLine();

  // The paths of the file's import lines, in the order met, as written.
  const std::vector<std::string>& imports() const { return imports_; }

 private:
  void clearPending();
  // A whole line, joined with the lines it goes on over.
  void wholeLine(std::string_view raw);
  void header(std::string_view text);
  void setGroup(std::string_view name);

  CatalogueBuilder& out_;
  std::string group_ = kGeneralCategory;  // category of the next recipe
  // The trimmed name group_ was made from (empty for the general category).
  std::string groupSource_;
  // What the lines directly above the next header say about it.
  std::string pendingComment_;
  std::optional<std::string> pendingDoc_;
  bool pendingPrivate_ = false;
  bool pendingNamesSystems_ = false;
  bool pendingNamesLinux_ = false;
  bool pendingConfirm_ = false;
  std::vector<ArgumentPattern> pendingArgumentPatterns_;
  std::vector<std::string> imports_;
  SpanningLine spanning_;
  bool firstLine_ = true;
};

}  // namespace catalogue
