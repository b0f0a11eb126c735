#pragma once
// Tasks with children: Sequence, Selector, Parallel, and the conditional aborts of the first two.
//
// Conditional aborts (re-checked at the start of every tick, highest priority first):
// - Self: while this composite runs a later child, its own conditional children that already answered
//   are re-checked; when one answers differently, the running child is interrupted (its end step runs)
//   and the composite goes on again from that conditional.
// - LowerPriority: once this composite has finished and its parent has moved on to a later sibling, its
//   conditional children are re-checked; when one answers differently, the parent interrupts the running
//   sibling and re-enters this composite.
// - Both: the two together.
// Only a composite's direct conditional children guard it, and a re-check runs only their update step.
// A LowerPriority abort reaches the later siblings within the same parent (and everything below them).
#include "engine/ai/Task.h"

#include <memory>
#include <vector>

namespace engine {

enum class Abort : uint8_t { None, Self, LowerPriority, Both };

class Composite : public Task {
 public:
  explicit Composite(Abort abort = Abort::None) : abort_(abort) {}

  void AddChild(std::unique_ptr<Task> child);
  int ChildCount() const override { return static_cast<int>(children_.size()); }
  Task* Child(int index) const override { return children_[index].get(); }
  Composite* AsComposite() final { return this; }
  Abort abort() const { return abort_; }
  // The child being run (or to run next).
  int currentIndex() const { return index_; }

  void OnStart() override;

 protected:
  // Index of the child to go back to because a guard changed its answer, or -1.
  int CheckAborts();
  // True when a guard that answered in its parent's current run now answers differently.
  static bool GuardChanged(Task* guard) { return HasResult(guard) && Reevaluate(guard) != guard->status(); }
  bool AbortsSelf() const { return abort_ == Abort::Self || abort_ == Abort::Both; }
  bool AbortsLowerPriority() const { return abort_ == Abort::LowerPriority || abort_ == Abort::Both; }
  // Checks aborts and, when one fires, interrupts the running child and rewinds to the guard.
  void ApplyAborts();
  // Runs the children in order from the current one until one answers `stopOn` (the answer) or all
  // answer the other way (then that is the answer): a sequence stops on Failure, a selector on Success.
  TaskStatus RunInOrder(TaskStatus stopOn);

  // Noted once as each child is added, since the abort checks run every tick: the children a re-check
  // looks at, in child order. A source is one of this composite's own conditionals when it aborts itself,
  // or a child composite that aborts lower priorities.
  struct AbortSource {
    int index = 0;
    Task* guard = nullptr;
    Composite* lowerPriority = nullptr;
  };

  std::vector<std::unique_ptr<Task>> children_;
  std::vector<AbortSource> abortSources_;
  std::vector<Task*> guards_;  // the conditional children, which a lower-priority abort re-checks
  Abort abort_;
  int index_ = 0;
};

// Runs its children in order until one fails (Failure) or all succeed (Success).
class Sequence : public Composite {
 public:
  using Composite::Composite;
  TaskStatus OnUpdate() override;
};

// Runs its children in order until one succeeds (Success) or all fail (Failure).
class Selector : public Composite {
 public:
  using Composite::Composite;
  TaskStatus OnUpdate() override;
};

// Runs every child each tick: fails as soon as one fails (interrupting the others), succeeds when all have
// succeeded. Aborts do not apply to it.
class Parallel : public Composite {
 public:
  Parallel() : Composite(Abort::None) {}
  TaskStatus OnUpdate() override;
};

}  // namespace engine
