#include "browser/dry_run_schedule.hpp"

#include <string>
#include <utility>

#include "browser/dry_run.hpp"

namespace browser {
namespace {

using term::Cmd;

// The task that runs the dry run of the request that stands in the model.
Cmd startDryRun(const model& m) {
  if (!m.processRunner) return Cmd::none();
  return Cmd::task(
      [runner = m.processRunner, name = m.dryRun.recipe, confirm = m.dryRun.confirm,
       noticePen = m.cutNoticePen,
       generation = m.dryRun.generation](std::stop_token stop) -> std::optional<term::Msg> {
        term::Viewport::Content content = runDryRun(*runner, name, noticePen, stop, confirm);
        if (stop.stop_requested()) return std::nullopt;
        return term::makeMsg(DryRunDoneMsg{generation, std::move(content)});
      },
      kDryRunTaskKey);
}

// Forgets the request that stands: its result, if one still comes, is dropped.
void dropRequest(model& m) {
  ++m.dryRun.generation;
  m.dryRun.recipe.clear();
  m.dryRun.waiting = false;
  m.dryRun.slow = false;
}

}  // namespace

Cmd followHighlight(model& m, bool panelWasOpen) {
  if (!m.showCode) {
    if (!panelWasOpen) return Cmd::none();
    dropRequest(m);
    return Cmd::stopTasks(kDryRunTaskKey);
  }
  const recipe* highlighted = highlightedRecipe(m);
  // The panel stays as it is while its recipe does: scrolling it, the wheel
  // over it, a resize, a key that moves nothing. (No recipe has an empty name.)
  const std::string_view name = highlighted ? std::string_view(highlighted->name) : "";
  if (panelWasOpen && name == m.dryRun.recipe) return Cmd::none();

  dropRequest(m);
  if (highlighted == nullptr) {
    m.codeViewport.setContent(std::string());
    return Cmd::stopTasks(kDryRunTaskKey);
  }
  m.dryRun.recipe = std::string(highlighted->name);
  m.dryRun.confirm = highlighted->confirm;
  m.dryRun.waiting = true;
  const std::uint64_t generation = m.dryRun.generation;
  return Cmd::batch(
      {Cmd::stopTasks(kDryRunTaskKey),
       Cmd::tick(kDryRunSettle, term::makeMsg(DryRunSettledMsg{generation}), kDryRunSettleKey),
       Cmd::tick(kDryRunNoticeDelay, term::makeMsg(DryRunSlowMsg{generation}), kDryRunNoticeKey)});
}

std::optional<Cmd> dryRunStep(model& m, const term::Msg& msg) {
  const auto current = [&](std::uint64_t generation) {
    return m.showCode && m.dryRun.waiting && generation == m.dryRun.generation;
  };
  if (const auto* settled = term::customAs<DryRunSettledMsg>(msg)) {
    return current(settled->generation) ? startDryRun(m) : Cmd::none();
  }
  if (const auto* slow = term::customAs<DryRunSlowMsg>(msg)) {
    if (current(slow->generation)) m.dryRun.slow = true;
    return Cmd::none();
  }
  if (const auto* done = term::customAs<DryRunDoneMsg>(msg)) {
    if (current(done->generation)) {
      m.codeViewport.setContent(done->content);
      m.dryRun.waiting = false;
      m.dryRun.slow = false;
    }
    return Cmd::none();
  }
  return std::nullopt;
}

}  // namespace browser
