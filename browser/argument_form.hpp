#pragma once
// The argument form: the highlighted recipe's parameters as fields, filled in
// by typing or by picking one of the values the recipe names, and the
// command line they make. Enter runs that command line in place of the bare
// `ujust NAME`.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/recipe.hpp"
#include "term/runtime/cmd.hpp"
#include "term/runtime/msg.hpp"
#include "term/widgets/text_input.hpp"

namespace browser {

// The field of one parameter.
struct ArgumentField {
  term::TextInput input;
  // The choice the value was last set to by Up/Down, or none.
  std::optional<std::size_t> choice;
};

struct ArgumentForm {
  std::string recipe;
  // Views the catalogue, which the model keeps alive.
  std::span<const catalogue::Parameter> parameters;
  std::vector<ArgumentField> fields;  // one per parameter; none: the recipe takes no arguments
  std::size_t focus = 0;
  // Why Enter ran nothing, until the next key.
  std::string notice;
};

// The form for `r`, its first field focused and every value empty.
ArgumentForm openArgumentForm(const catalogue::recipe& r);

// The arguments after `ujust NAME` for these values, one per parameter in
// order: the values up to the last one given (not empty), each passed as it
// is, but for a variadic last parameter, whose value gives one argument per
// word (words part at spaces). A parameter left empty before a given one
// takes its default's string; when its default is an expression, which only
// `just` can work out, there is no argument vector and `missing` names it.
struct ArgumentVector {
  std::vector<std::string> arguments;
  std::string_view missing;  // the parameter that needs a value; empty when none does
};
ArgumentVector argumentVector(std::span<const catalogue::Parameter> parameters,
                              std::span<const std::string> values);

// The form's values and their argument vector.
ArgumentVector argumentVector(const ArgumentForm& form);

// The arguments as the form shows them after `ujust NAME`, each after a
// space: one that is empty or holds white space, a quote or a backslash in
// single quotes, a single quote inside as '\''. (Only shown: the arguments
// reach `ujust` as they are, no shell reads them.)
std::string shownArguments(std::span<const std::string> arguments);

// What a message did to the form.
enum class FormStep {
  Stay,   // the form stays open
  Close,  // Esc: back to the list
  Run,    // Enter with a complete argument vector
};
struct FormOutcome {
  FormStep step = FormStep::Stay;
  term::Cmd cmd;  // the focused field's (cursor blink, paste)
};

// Keys: Up/Down pick the previous/next of the focused field's choices, or
// move to the previous/next field where it has none; Tab and Shift+Tab move
// to the next/previous field, or in a form of one field pick a choice as
// Down and Up do; Esc closes; Enter runs; everything else edits the focused
// field, which also takes the field's own messages (blink, paste).
FormOutcome updateArgumentForm(ArgumentForm& form, const term::Msg& msg);

}  // namespace browser
