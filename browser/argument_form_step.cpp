/*
 * Routes messages between the browser's model and the argument form. A returned command means the
 * message is used up; nullopt means the caller still has to handle it. The model's optional
 * argumentForm is the only record of whether the form is open.
 */
#include "browser/argument_form_step.hpp"

#include <utility>

#include "browser/update.hpp"

namespace browser {

std::optional<term::Cmd> argumentFormStep(model& m, const term::Msg& msg, term::Cmd& fieldCmd) {
  const auto* key = std::get_if<term::KeyMsg>(&msg);
  if (!m.argumentForm) {
    // In the search field or the finder "a" is a letter typed, and over the
    // keys overlay it only closes the overlay.
    if (key == nullptr || key->text != "a" || m.textInput.focused || m.showFinder || m.showKeys ||
        !listPanelVisible(m))
      return std::nullopt;
    const recipe* r = highlightedRecipe(m);
    if (r == nullptr) return std::nullopt;
    m.argumentForm = openArgumentForm(*r);
    return term::Cmd::none();
  }
  // Checked before the form sees the key, and quits with no recipe chosen here.
  if (key != nullptr && key->text == "ctrl+c") return term::Cmd::quit();
  const bool mouse = std::holds_alternative<term::MouseMsg>(msg);
  // Swallowed, so that a click or the wheel does not act on the browser behind the form.
  if (mouse) return term::Cmd::none();
  FormOutcome out = updateArgumentForm(*m.argumentForm, msg);
  switch (out.step) {
    case FormStep::Close:
      m.argumentForm.reset();
      return term::Cmd::none();
    case FormStep::Run:
      m.chosenRecipe = m.argumentForm->recipe;
      // Run is returned only when no parameter is missing, so the arguments are complete.
      m.chosenArguments = argumentVector(*m.argumentForm).arguments;
      return term::Cmd::quit();
    case FormStep::Stay:
      break;
  }
  if (key != nullptr) return std::move(out.cmd);
  fieldCmd = std::move(out.cmd);
  return std::nullopt;
}

}  // namespace browser
