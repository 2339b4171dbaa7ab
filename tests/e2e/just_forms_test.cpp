// The forms of the recipe language where a line reader most easily parts
// from `just` (strings over several lines, a byte-order mark, `#!` comments,
// attribute lists with keyword arguments, group and doc forms, headers with
// white space or calls in their defaults, dot-files), on the real binary:
// the search's full list holds exactly the names of the fixture sets'
// catalogues, which the oracle tests hold against `just --dump`.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tests/catalogue/fixture_sets.hpp"
#include "tests/e2e/harness.hpp"
#include "tests/e2e/screen_queries.hpp"
#include "tests/fixtures/case_name.hpp"

namespace e2e {
namespace {

using catalogue::testing::FixtureSet;

// The names of a catalogue written as "Cat[name=description, ...] ...", in
// name order as the search lists them.
std::vector<std::string> namesOf(std::string_view described) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < described.size(); ++at) {
    if (described[at] != '[' && !described.substr(at).starts_with(", ")) continue;
    const std::size_t start = at + (described[at] == '[' ? 1 : 2);
    const std::size_t equals = described.find('=', start);
    const std::string_view name = described.substr(start, equals - start);
    if (!name.empty() && name.find_first_of(" ,[]") == std::string_view::npos)
      names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<FixtureSet> justFormSets() {
  constexpr std::string_view kLabels[] = {
      "strings that span lines hide the recipes and groups they seem to hold",
      "[private] only as an attribute, headers with spaces and calls in their defaults",
      "a byte-order mark, #! lines and Unicode white space after #",
      "attribute lists with keyword arguments and the doc and group forms",
      "files whose names begin with a dot are not read",
  };
  std::vector<FixtureSet> sets;
  for (const FixtureSet& set : catalogue::testing::fixtureSets()) {
    if (std::find(std::begin(kLabels), std::end(kLabels), set.label) != std::end(kLabels))
      sets.push_back(set);
  }
  return sets;
}

class JustForms : public ::testing::TestWithParam<FixtureSet> {};

TEST_P(JustForms, ListsWhatJustLists) {
  const FixtureSet& set = GetParam();
  const std::vector<std::string> expected = namesOf(set.expected);
  ASSERT_FALSE(expected.empty()) << set.expected;
  TempDir root;
  catalogue::testing::writeFixture(root.path(), set);
  FakeUjust ujust;
  Session s({.rows = 30, .recipes = root.path() / "just", .pathFirst = ujust.binDir()});
  ASSERT_TRUE(s.waitForScreen()) << s.output();
  // An empty search lists every recipe, in name order.
  s.send("s");
  EXPECT_TRUE(s.waitFor([&] { return listNames(s) == expected; })) << s.screen();
  s.send(keys::ctrlC);
  EXPECT_EQ(s.waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(FixtureSets, JustForms, ::testing::ValuesIn(justFormSets()),
                         [](const auto& info) { return fixtures::caseName(info.param.label); });

}  // namespace
}  // namespace e2e
