#pragma once
// The recipes every program in the benchmark is given: the same names, made
// from a fixed seed, so every run and every program sees the same list.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace ptybench {

// `count` distinct recipe names such as "configure-flatpak-remotes-0421", in
// byte order: the order the browser sorts them into and the order the peers
// show their input in while the query is empty.
std::vector<std::string> recipeNames(std::size_t count);

// One recipe file in `dir` holding every name with a one-line description and
// a body, all in the one default category.
void writeRecipeFile(const std::filesystem::path& dir, const std::vector<std::string>& names);

// The names one per line, as the peers read them on standard input.
std::string namesAsLines(const std::vector<std::string>& names);

}  // namespace ptybench
