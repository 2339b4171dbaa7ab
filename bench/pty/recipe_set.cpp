/*
 * Makes the benchmark's list of recipe names and writes it in two forms, a just file and plain
 * lines. recipeNames draws three word parts per name from a generator with a fixed seed, adds the
 * running number and sorts; the two writers keep the order they are given.
 */
#include "bench/pty/recipe_set.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace ptybench {

namespace {

constexpr std::array<std::string_view, 12> kVerbs = {"install", "toggle",  "setup",  "configure",
                                                     "enable",  "disable", "update", "reset",
                                                     "clean",   "remove",  "rebase", "fix"};
constexpr std::array<std::string_view, 16> kThings = {
    "flatpaks", "brew",      "docker",   "podman",    "nvidia", "steam",   "tailscale", "gnome",
    "kde",      "distrobox", "firmware", "bluetooth", "wifi",   "printer", "updates",   "shell"};
constexpr std::array<std::string_view, 8> kQualifiers = {
    "", "-remotes", "-user", "-system", "-defaults", "-overrides", "-cache", "-config"};

// A small fixed-seed generator: the list must not change between runs or
// between standard libraries.
struct SplitMix64 {
  // Each call adds a constant to the state and mixes a copy of it, in unsigned 64-bit arithmetic
  // that wraps the same way everywhere.
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
};

}  // namespace

std::vector<std::string> recipeNames(std::size_t count) {
  SplitMix64 random{2000};
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Each name uses three draws, in separate statements so that their order is fixed; reordering
    // them or resizing a word table changes the list.
    std::string name(kVerbs[random.next() % kVerbs.size()]);
    name += '-';
    name += kThings[random.next() % kThings.size()];
    name += kQualifiers[random.next() % kQualifiers.size()];
    // The running number keeps the names distinct.
    const std::string number = std::to_string(i);
    // Pads to four digits: 7 gives "-0007". From 10000 on the min keeps the unsigned subtraction
    // at zero, so the number stands unpadded.
    name += '-' + std::string(4 - std::min<std::size_t>(4, number.size()), '0') + number;
    names.push_back(std::move(name));
  }
  // The number comes last in the name, so the names are not in order as they are made.
  std::sort(names.begin(), names.end());
  return names;
}

void writeRecipeFile(const std::filesystem::path& dir, const std::vector<std::string>& names) {
  std::ofstream out(dir / "60-bench.just", std::ios::binary | std::ios::trunc);
  for (const std::string& name : names) {
    out << "# Runs " << name << " for the benchmark\n"
        << name << ":\n"
        << "    echo " << name << "\n\n";
  }
  // A failed open leaves the stream failed through every write, so this one check reports it.
  if (!out) throw std::runtime_error("cannot write the recipe file in " + dir.string());
}

std::string namesAsLines(const std::vector<std::string>& names) {
  std::string lines;
  for (const std::string& name : names) lines += name + '\n';
  return lines;
}

}  // namespace ptybench
