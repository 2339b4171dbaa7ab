#pragma once
// What the frame on the screen shows under the mouse, as the drawing side
// found it in the frame it drew. Update acts on it and never looks at cells:
// a click acts on what the user saw there.

#include <cstdint>

namespace browser {

struct MouseTarget {
  // The one thing under the mouse that a click acts on.
  enum class Control : std::uint8_t { None, LeftTab, RightTab, BackButton, Entry };
  Control control = Control::None;
  std::int64_t entry = -1;   // with Entry: the entry of the current list drawn there
  bool searchField = false;  // the search field's row
  bool list = false;         // the list's rows, where the wheel moves the highlight
  bool codeText = false;     // the code panel's text, which the wheel scrolls
};

}  // namespace browser
