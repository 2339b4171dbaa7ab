#pragma once
// When the code panel's dry run runs. It runs beside the loop, as a command
// on the runtime's workers, and comes back as a message; the loop goes on
// taking keys meanwhile. It runs only when it can change the panel: when the
// panel opens and when the highlighted recipe changes while it is open. At
// most one runs at a time and the newest wins: a change stops the running one
// (its process group is killed), and the next starts once the keys have paused
// for a short settle and the stopped one has ended. Each request carries a
// generation; a result for an older one is dropped.

#include <chrono>
#include <cstdint>
#include <optional>

#include "browser/model.hpp"
#include "term/runtime/cmd.hpp"
#include "term/runtime/msg.hpp"
#include "term/widgets/viewport.hpp"

namespace browser {

// How long the keys must pause before a dry run starts: a burst of keys
// starts one dry run after it, not one per key.
inline constexpr std::chrono::milliseconds kDryRunSettle{20};
// How long the previous text stands before the running notice takes its place.
inline constexpr std::chrono::milliseconds kDryRunNoticeDelay{150};

// The names the runtime knows the dry run's task and timers by.
inline constexpr const char* kDryRunTaskKey = "browser.dry-run";
inline constexpr const char* kDryRunSettleKey = "browser.dry-run.settle";
inline constexpr const char* kDryRunNoticeKey = "browser.dry-run.notice";

// The keys have paused: the dry run of this generation may start.
struct DryRunSettledMsg {
  std::uint64_t generation = 0;
};
// This generation's result has taken long: the running notice shows.
struct DryRunSlowMsg {
  std::uint64_t generation = 0;
};
// This generation's result, ready to be shown.
struct DryRunDoneMsg {
  std::uint64_t generation = 0;
  term::Viewport::Content content;
};

// After a message has been handled: asks for the dry run of the highlighted
// recipe when the panel has just opened or the highlight has moved to another
// recipe while it is open, stops the running one when the panel closes or the
// list is empty (the panel is then empty), and otherwise does nothing.
term::Cmd followHighlight(model& m, bool panelWasOpen);

// Handles the dry run's own messages; nullopt for any other message.
std::optional<term::Cmd> dryRunStep(model& m, const term::Msg& msg);

}  // namespace browser
