#pragma once
// The program loop: one model, one message at a time, frames drawn from View.
//
// A model type M provides
//   term::Cmd Init() const;
//   std::pair<M, term::Cmd> Update(const term::Msg&) const;
//   void View(term::Canvas&) const;
// View draws the frame into a canvas the size of the terminal, cleared, or of
// no cells while the size is not known (the model then sizes it).

#include <concepts>
#include <string>
#include <utility>

#include "term/runtime/cmd.hpp"
#include "term/runtime/msg.hpp"
#include "term/screen/canvas.hpp"
#include "term/sys/result.hpp"

namespace term {

template <class M>
concept ProgramModel = requires(const M& m, const Msg& msg, Canvas& canvas) {
  { m.Init() } -> std::same_as<Cmd>;
  { m.Update(msg) } -> std::same_as<std::pair<M, Cmd>>;
  { m.View(canvas) } -> std::same_as<void>;
};

struct ProgramOptions {
  bool altScreen = true;
  bool mouseCellMotion = true;
  // Bytes read from the terminal before the loop (keys typed ahead of a
  // query's answer), decoded and handled before anything read later.
  std::string typeAhead = {};
};

struct RunResult {
  Status status;        // the failure that ended the run, if one did
  bool hungUp = false;  // failed because the terminal went away; nobody is left to tell
};

// Type-erased model so that the loop itself is ordinary compiled code.
class AnyModel {
 public:
  virtual ~AnyModel() = default;
  virtual Cmd init() const = 0;
  virtual Cmd update(const Msg& msg) = 0;  // replaces the held model
  virtual void view(Canvas& canvas) const = 0;
};

template <ProgramModel M>
class ModelHolder final : public AnyModel {
 public:
  explicit ModelHolder(M m) : model_(std::move(m)) {}
  Cmd init() const override { return model_.Init(); }
  Cmd update(const Msg& msg) override {
    auto [next, cmd] = model_.Update(msg);
    model_ = std::move(next);
    return std::move(cmd);
  }
  void view(Canvas& canvas) const override { model_.View(canvas); }
  M take() && { return std::move(model_); }

 private:
  M model_;
};

RunResult runProgram(AnyModel& model, const ProgramOptions& options);

// How the loop ended, and the model as the last message left it: what the user
// chose is read from there.
template <ProgramModel M>
struct FinishedProgram {
  RunResult result;
  M model;
};

template <ProgramModel M>
FinishedProgram<M> runProgram(M initial, const ProgramOptions& options = {}) {
  ModelHolder<M> held(std::move(initial));
  RunResult result = runProgram(static_cast<AnyModel&>(held), options);
  return {std::move(result), std::move(held).take()};
}

}  // namespace term
