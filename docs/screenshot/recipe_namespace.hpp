#pragma once
// Moves this process (and the programs it starts) into a private mount
// namespace in which `recipes` is seen at the recipe directory. Nothing of the
// host changes: /usr/share is overlaid with a layer in a tmpfs mounted over the
// empty folder `scratch` (in the namespace only), and the directory is made in
// that layer. Needs root and a single-threaded process.

#include <filesystem>

namespace screenshot {

inline constexpr const char* kRecipeDir = "/usr/share/ublue-os/just";

void enterRecipeNamespace(const std::filesystem::path& recipes,
                          const std::filesystem::path& scratch);

}  // namespace screenshot
