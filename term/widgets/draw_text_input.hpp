#pragma once
// A text field drawn into a canvas.

#include "term/screen/canvas.hpp"
#include "term/widgets/text_input.hpp"

namespace term {

// Draws the field's row from frame cell (x, y): prompt, visible window with
// the cursor cell (in reverse video where attributes show), filling.
// Returns the column after it, which is x + field.cells().
int drawTextInput(Canvas& canvas, const TextInput& field, int x, int y, bool attributes);

}  // namespace term
