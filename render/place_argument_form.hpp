#pragma once
// The argument form placed over the list and the footer of the browser panel.

#include "browser/model.hpp"
#include "render/layout.hpp"

namespace render {

// Places the open form into `box` (the panel's width, from the list's first
// row to the footer's bottom edge): a title, a label and a value row per
// field with its choices and default below, the command line, the keys and a
// bottom edge. Fields that do not fit scroll so that the focused one shows;
// the focused field's own box is `l.formField`, which it draws itself.
void placeArgumentForm(const model& m, Layout& l, const Box& box);

}  // namespace render
