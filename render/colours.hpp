#pragma once
// The program's colours, for a light and for a dark background: the palette
// makes its pens from them, and the dry run's notices use the muted one.

#include "term/screen/style.hpp"

namespace render {

inline constexpr term::AdaptiveColor kSelectionColor{"5", "5"};
inline constexpr term::AdaptiveColor kTextColor{"240", "#faebd7"};
inline constexpr term::AdaptiveColor kTabColor{"39", "#acd7e6"};
inline constexpr term::AdaptiveColor kMutedColor{"236", "#a8a8a8"};

}  // namespace render
