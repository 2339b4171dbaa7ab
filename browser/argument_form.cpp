/*
 * Turns a recipe's parameters into editable fields, and the fields' text into an argument vector.
 * openArgumentForm makes the fields in step with the parameters, so the focus index serves both.
 * updateArgumentForm deals with Esc and Enter first, then with choices and focus moves, and leaves
 * the rest to the focused input. Enter builds the vector only to check it; after FormStep::Run the
 * caller gets it from argumentVector.
 */
#include "browser/argument_form.hpp"

#include <utility>

namespace browser {
namespace {

using catalogue::Parameter;
using catalogue::ParameterKind;

// Wide enough for the values recipes take; longer ones scroll in the field.
constexpr int kFieldCells = 40;

bool isVariadic(const Parameter& p) {
  return p.kind != ParameterKind::Plain;
}

// Appends to what is already in out. Runs of spaces give no empty words, and a value of spaces
// alone adds nothing.
void splitWords(std::string_view value, std::vector<std::string>& out) {
  std::size_t at = 0;
  while (at < value.size()) {
    while (at < value.size() && value[at] == ' ') ++at;
    const std::size_t end = value.find(' ', at);
    const std::size_t stop = end == std::string_view::npos ? value.size() : end;
    if (stop > at) out.emplace_back(value.substr(at, stop - at));
    at = stop;
  }
}

void setValue(ArgumentField& field, std::string_view value) {
  field.input.value.clear();
  // The old position could lie past the end of the emptied value.
  field.input.pos = 0;
  // Through the field's own typing, which keeps controls out.
  (void)field.input.update(term::KeyMsg{std::string(value), std::string(value), false, false});
}

// Up/Down on the focused field: the choice before or after the one it holds
// (the first or the last when it holds none), around the ends.
void pickChoice(ArgumentField& field, const Parameter& p, bool next) {
  // Must not be zero, or the steps below divide by zero; the caller checks that there are choices.
  const std::size_t count = p.choices.size();
  std::size_t at = 0;
  if (!field.choice) {
    at = next ? 0 : count - 1;
  } else {
    // Adding count before taking one away keeps the unsigned index from wrapping: from 0 of 3,
    // back gives (0 + 3 - 1) % 3 = 2.
    at = next ? (*field.choice + 1) % count : (*field.choice + count - 1) % count;
  }
  field.choice = at;
  setValue(field, p.choices[at]);
}

// Only blurs the old field. The caller focuses the new one, because focus() returns a command that
// has to be passed on.
void moveFocus(ArgumentForm& form, bool next) {
  ArgumentField& from = form.fields[form.focus];
  from.input.blur();
  const std::size_t count = form.fields.size();
  form.focus = next ? (form.focus + 1) % count : (form.focus + count - 1) % count;
}

}  // namespace

ArgumentForm openArgumentForm(const catalogue::recipe& r) {
  ArgumentForm form;
  form.recipe = std::string(r.name);
  form.parameters = r.parameters();
  for (std::size_t i = 0; i < form.parameters.size(); ++i) {
    ArgumentField& field = form.fields.emplace_back();
    field.input.prompt = "";
    field.input.visibleWidth = kFieldCells;
  }
  if (!form.fields.empty()) (void)form.fields.front().input.focus();
  return form;
}

ArgumentVector argumentVector(std::span<const Parameter> parameters,
                              std::span<const std::string> values) {
  ArgumentVector out;
  // Empty values after the last given one are left off, so just applies its own defaults there.
  // With "", "x", "" given becomes 2: the first parameter needs its default spelled out to hold
  // its place, the third is not passed.
  std::size_t given = 0;  // parameters up to the last one given
  for (std::size_t i = 0; i < parameters.size() && i < values.size(); ++i)
    if (!values[i].empty()) given = i + 1;
  for (std::size_t i = 0; i < given; ++i) {
    const Parameter& p = parameters[i];
    if (!values[i].empty()) {
      if (isVariadic(p)) {
        splitWords(values[i], out.arguments);
      } else {
        out.arguments.push_back(values[i]);
      }
    } else if (p.defaultIsString) {
      out.arguments.emplace_back(p.defaultValue);
    } else {
      // Drops the arguments gathered so far, so a result that names a missing parameter has none.
      return {{}, p.name};
    }
  }
  return out;
}

ArgumentVector argumentVector(const ArgumentForm& form) {
  std::vector<std::string> values;
  values.reserve(form.fields.size());
  for (const ArgumentField& f : form.fields) values.push_back(f.input.text());
  return argumentVector(form.parameters, values);
}

std::string shownArguments(std::span<const std::string> arguments) {
  std::string line;
  for (const std::string& a : arguments) {
    line += ' ';
    // An empty argument is quoted as well, or it would not be seen.
    if (!a.empty() && a.find_first_of(" \t'\"\\") == std::string::npos) {
      line += a;
      continue;
    }
    line += '\'';
    // A quote closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : a) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += '\'';
  }
  return line;
}

FormOutcome updateArgumentForm(ArgumentForm& form, const term::Msg& msg) {
  const auto* key = std::get_if<term::KeyMsg>(&msg);
  // Only a key clears the notice; a blink or another message leaves it to be read.
  if (key != nullptr) form.notice.clear();
  if (key != nullptr && key->text == "esc") return {FormStep::Close, {}};
  if (key != nullptr && key->text == "enter") {
    // Without fields there is nothing to fill in, so Enter keeps the form open.
    if (form.fields.empty()) return {};
    const ArgumentVector v = argumentVector(form);
    if (!v.missing.empty()) {
      form.notice = std::string(v.missing) + " needs a value: its default is worked out by just";
      return {};
    }
    return {FormStep::Run, {}};
  }
  // The lines below index by focus, which is valid only when there is a field.
  if (form.fields.empty()) return {};
  ArgumentField& field = form.fields[form.focus];
  const Parameter& parameter = form.parameters[form.focus];
  const bool hasChoices = !parameter.choices.empty();
  // With one field Tab has nowhere to go, so it picks choices instead.
  const bool oneField = form.fields.size() == 1;
  if (key != nullptr) {
    const std::string& k = key->text;
    const bool up = k == "up" || (oneField && k == "shift+tab");
    const bool down = k == "down" || (oneField && k == "tab");
    if ((up || down) && hasChoices) {
      // Exactly one of up and down is true here, so down alone gives the direction.
      pickChoice(field, parameter, down);
      return {};
    }
    if (up || down || k == "tab" || k == "shift+tab") {
      if (!oneField) {
        moveFocus(form, down || k == "tab");
        return {FormStep::Stay, form.fields[form.focus].input.focus()};
      }
      // A single field without choices swallows these keys rather than passing them to the input.
      return {};
    }
  }
  // Compared by value, so moving the cursor keeps the choice and the next Up or Down goes on from
  // it.
  const std::u32string before = field.input.value;
  FormOutcome out{FormStep::Stay, field.input.update(msg)};
  // An edit makes the value the user's own, whatever choice it came from.
  if (field.input.value != before) field.choice.reset();
  return out;
}

}  // namespace browser
