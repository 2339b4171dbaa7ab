/*
 * Runs `just` as a child process and turns its JSON dump into a Listing to compare with one built
 * from the browser's catalogue. writeRoot makes a root file that imports the recipe files, runJust
 * starts the program over it, and justListingOfRoot parses the dump, collecting recipes first and
 * aliases after them. catalogueListing builds the other side. The functions share no state but the
 * root file in scratch, which each writeRoot call overwrites. Callers must check that
 * justProgram() names a program first, as nothing here does.
 */
#include "tests/catalogue_oracle/just_oracle.hpp"

#include <algorithm>
#include <fstream>
#include <vector>

#include "catalogue/title_case.hpp"
#include "catalogue/unicode_trim.hpp"
#include "term/sys/process.hpp"
#include "term/text/plain_text.hpp"
#include "term/text/safe_text.hpp"
#include "tests/catalogue_oracle/json_value.hpp"

namespace oracle {
namespace {

// A parameter needs an argument when it has no default and is not a `*` one, which may match
// nothing. So `set NAME:` and `x +args:` need one, while `x *args:` and `x ACTION="":` do not.
bool needsArguments(const JsonValue& recipe) {
  const JsonValue* parameters = recipe.find("parameters");
  if (parameters == nullptr) return false;
  for (const JsonValue& p : parameters->items) {
    const JsonValue* kind = p.find("kind");
    const JsonValue* fallback = p.find("default");
    const bool hasDefault = fallback != nullptr && !fallback->isNull();
    if (!hasDefault && (kind == nullptr || kind->text != "star")) return true;
  }
  return false;
}

// The common form of a parameter: `*args`, `ACTION="x"`, or `ACTION=(expression)` for a computed
// default. The expression's own text is left out, so two different expressions compare equal.
std::string describeParameter(std::string_view kind, std::string_view name, bool hasDefault,
                              bool defaultIsString, std::string_view value) {
  std::string out(kind);
  out += name;
  if (hasDefault) out += defaultIsString ? "=\"" + std::string(value) + "\"" : "=(expression)";
  return out;
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::string parametersOf(const JsonValue& recipe) {
  std::vector<std::string> described;
  if (const JsonValue* parameters = recipe.find("parameters")) {
    for (const JsonValue& p : parameters->items) {
      const JsonValue* kind = p.find("kind");
      const JsonValue* fallback = p.find("default");
      const std::string k = kind == nullptr ? "" : kind->text;
      const bool hasDefault = fallback != nullptr && !fallback->isNull();
      const bool isString = hasDefault && fallback->kind == JsonValue::Kind::String;
      described.push_back(describeParameter(k == "plus"   ? "+"
                                            : k == "star" ? "*"
                                                          : "",
                                            p.find("name")->text, hasDefault, isString,
                                            isString ? fallback->text : ""));
    }
  }
  return joined(described);
}

// Must keep to the same prefixes and default rules as the JSON overload, or equal recipes would
// compare as different.
std::string parametersOf(const catalogue::recipe& r) {
  std::vector<std::string> described;
  for (const catalogue::Parameter& p : r.parameters()) {
    using catalogue::ParameterKind;
    described.push_back(describeParameter(p.kind == ParameterKind::Plus   ? "+"
                                          : p.kind == ParameterKind::Star ? "*"
                                                                          : "",
                                          p.name, p.hasDefault, p.defaultIsString, p.defaultValue));
  }
  return joined(described);
}

std::optional<std::string> ownGroup(const JsonValue& recipe) {
  const JsonValue* attributes = recipe.find("attributes");
  if (attributes == nullptr) return std::nullopt;
  // Attributes without arguments are plain strings with no members, so find() passes over them.
  // The first group wins: `[group('dev tools')]` gives "Dev Tools", and a blank name gives
  // "General".
  for (const JsonValue& a : attributes->items) {
    if (const JsonValue* group = a.find("group")) {
      const std::string_view name = catalogue::trimUnicodeSpace(group->text);
      return name.empty() ? std::string("General") : catalogue::titleCase(term::plainText(name));
    }
  }
  return std::nullopt;
}

}  // namespace

std::string justProgram() {
#ifdef TOVREL_JUST_PROGRAM
  return TOVREL_JUST_PROGRAM;
#else
  return {};
#endif
}

// The root file over the directory's recipe files, in scratch; the same one
// every time for the same directory.
std::filesystem::path writeRoot(const std::filesystem::path& recipeDir,
                                const std::filesystem::path& scratch, const JustSetUp& setUp) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(recipeDir)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".just") && !name.starts_with('.') &&
        name.find("tovrel") == std::string::npos)
      names.push_back(name);
  }
  // directory_iterator promises no order, and the order of imports can decide which of two
  // definitions of a name `just` takes.
  std::sort(names.begin(), names.end());
  const std::filesystem::path root = scratch / "oracle.justfile";
  std::ofstream out(root, std::ios::binary);
  if (setUp.allowDuplicateRecipes) out << "set allow-duplicate-recipes\n";
  for (const std::string& name : names) out << "import \"" << (recipeDir / name).string() << "\"\n";
  return root;
}

namespace {

// `just` over the root file with `arguments`; env(1) sets HOME for it alone,
// still with no shell in between. Standard error joins the output where
// `merged`.
term::ProcessResult runJust(const std::filesystem::path& root, const JustSetUp& setUp,
                            std::initializer_list<std::string> arguments, bool merged) {
  std::vector<std::string> argv = {justProgram(), "--justfile", root.string()};
  argv.insert(argv.end(), arguments);
  // Goes in front of the whole command, as in `/usr/bin/env HOME=/h just --justfile ...`; an empty
  // home adds nothing.
  if (!setUp.home.empty()) argv.insert(argv.begin(), {"/usr/bin/env", "HOME=" + setUp.home});
  term::CaptureOptions options;
  options.mergeStderr = merged;
  return term::runCaptured(argv, options);
}

}  // namespace

bool justDryRuns(const std::filesystem::path& recipeDir, const std::filesystem::path& scratch,
                 const std::string& name, const JustSetUp& setUp, std::string* output) {
  return justDryRunsOfRoot(writeRoot(recipeDir, scratch, setUp), name, setUp, output);
}

bool justDryRunsOfRoot(const std::filesystem::path& root, const std::string& name,
                       const JustSetUp& setUp, std::string* output) {
  // `--yes` answers what a `[confirm]` recipe would ask. Merging the streams lets a failed test
  // print the error text too.
  const term::ProcessResult run = runJust(root, setUp, {"--yes", "--dry-run", name}, true);
  if (output != nullptr) *output = run.output;
  return run.outcome == term::ProcessResult::Outcome::Exited && run.exitCode == 0;
}

std::optional<Listing> justListing(const std::filesystem::path& recipeDir,
                                   const std::filesystem::path& scratch, std::string* error,
                                   const JustSetUp& setUp) {
  return justListingOfRoot(writeRoot(recipeDir, scratch, setUp), error, setUp);
}

std::optional<Listing> justListingOfRoot(const std::filesystem::path& root, std::string* error,
                                         const JustSetUp& setUp) {
  // Standard error stays out of the output, since a warning mixed into the JSON would stop the
  // parse. Output that is not JSON throws from JsonReader instead of returning nothing.
  const term::ProcessResult run = runJust(root, setUp, {"--dump", "--dump-format", "json"}, false);
  if (run.outcome != term::ProcessResult::Outcome::Exited || run.exitCode != 0) {
    if (error != nullptr) *error = "just exited with " + std::to_string(run.exitCode);
    return std::nullopt;
  }
  const JsonValue dump = JsonReader(run.output).document();
  Listing listing;
  if (const JsonValue* recipes = dump.find("recipes")) {
    for (const auto& [name, recipe] : recipes->members) {
      const JsonValue* isPrivate = recipe.find("private");
      // A recipe dropped here also loses its aliases below, as they are added just to names
      // already in the listing.
      if ((isPrivate != nullptr && isPrivate->boolean) || needsArguments(recipe)) continue;
      const JsonValue* doc = recipe.find("doc");
      listing[name] = {doc == nullptr || doc->isNull() ? "" : term::cleanText(doc->text).text(),
                       ownGroup(recipe), parametersOf(recipe)};
    }
  }
  // Aliases come in name order; those of recipes not listed are not shown.
  if (const JsonValue* aliases = dump.find("aliases")) {
    for (const auto& [name, alias] : aliases->members) {
      const JsonValue* target = alias.find("target");
      const JsonValue* attributes = alias.find("attributes");
      bool isPrivate = name.starts_with('_');
      // A plain `[private]` is a string in the dump; an attribute that is an object has empty text
      // and does not match.
      if (attributes != nullptr)
        for (const JsonValue& a : attributes->items) isPrivate = isPrivate || a.text == "private";
      if (target == nullptr || isPrivate) continue;
      // Looked up with find() because [] would list an empty recipe for the target of an alias
      // that was left out.
      if (auto listed = listing.find(target->text); listed != listing.end())
        listed->second.aliases += name + ' ';
    }
  }
  return listing;
}

// The text is copied out of the catalogue, so the listing may outlive it and a temporary catalogue
// will do. A name met twice keeps the entry met last.
Listing catalogueListing(const catalogue::Catalogue& cat, const Listing& ownGroups) {
  Listing listing;
  for (const auto& [category, indexes] : cat.recipesByCat) {
    for (const std::uint32_t index : indexes) {
      const catalogue::recipe& r = cat.allRecipes.at(index);
      const std::string name(r.name);
      const auto theirs = ownGroups.find(name);
      // The category is set just where the other side has one. Elsewhere it stays empty on both
      // sides, so a category the browser found by other means does not count as a difference.
      const bool compared = theirs != ownGroups.end() && theirs->second.category.has_value();
      listing[name] = {std::string(r.description),
                       compared ? std::optional<std::string>(category) : std::nullopt,
                       parametersOf(r), std::string(r.aliases)};
    }
  }
  return listing;
}

}  // namespace oracle
