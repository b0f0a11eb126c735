/*
 * Runs child tasks in order (Sequence, Selector) or together (Parallel). AddChild records which
 * children can abort later ones, and RunInOrder consults those records before resuming at index_.
 * After each child tick Halted() is tested, so a stopped tree reports Running and leaves the
 * interrupting to its owner.
 */
#include "engine/ai/Composite.h"

namespace engine {

void Composite::AddChild(std::unique_ptr<Task> child) {
  if (!child) return;
  const int index = static_cast<int>(children_.size());
  if (child->IsConditional()) {
    guards_.push_back(child.get());
    // Sources are appended in child order, so abortSources_ stays sorted by index; the early exits
    // in CheckAborts and ApplyAborts rely on that. The abort mode is read here, when the child is
    // added.
    if (AbortsSelf()) abortSources_.push_back({index, child.get(), nullptr});
  } else if (Composite* c = child->AsComposite(); c && c->AbortsLowerPriority()) {
    abortSources_.push_back({index, nullptr, c});
  }
  children_.push_back(std::move(child));
}

void Composite::OnStart() {
  index_ = 0;
  for (auto& c : children_) ClearResult(c.get());
}

// Returns the index of the first child whose guard changed, or -1 for none or a halt.
int Composite::CheckAborts() {
  for (const AbortSource& source : abortSources_) {
    if (source.index >= index_) break;  // only children before the running one guard it
    if (Task* guard = source.guard) {
      if (GuardChanged(guard)) return source.index;
    } else {
      // A finished composite aborting lower priorities: its own conditional children are re-checked.
      const Composite* guarded = source.lowerPriority;
      if (guarded->IsRunning() || !HasResult(guarded)) continue;
      for (Task* g : guarded->guards_) {
        if (GuardChanged(g)) return source.index;
        if (Halted()) return -1;
      }
    }
    if (Halted()) return -1;
  }
  return -1;
}

void Composite::ApplyAborts() {
  // Nothing can abort the running child unless a source comes before it.
  if (abortSources_.empty() || abortSources_.front().index >= index_) return;
  const int n = static_cast<int>(children_.size());
  if (index_ >= n || !children_[index_]->IsRunning()) return;
  const int back = CheckAborts();
  if (back < 0 || Halted()) return;
  InterruptChild(children_[index_].get());
  if (Halted()) return;
  for (int j = back; j < n; ++j) ClearResult(children_[j].get());
  // With child 2 running and a changed guard at 0, child 2 is interrupted, results from 0 on are
  // cleared, and RunInOrder resumes at child 0 within this same tick.
  index_ = back;
}

TaskStatus Composite::RunInOrder(TaskStatus stopOn) {
  ApplyAborts();
  const int n = static_cast<int>(children_.size());
  while (index_ < n) {
    if (Halted()) return TaskStatus::Running;
    const TaskStatus s = TickChild(children_[index_].get());
    if (Halted() || s == TaskStatus::Running) return TaskStatus::Running;
    if (s == stopOn) return stopOn;
    ++index_;
  }
  // Reached when no child returned stopOn, so an empty Sequence succeeds and an empty Selector
  // fails.
  return stopOn == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus Sequence::OnUpdate() { return RunInOrder(TaskStatus::Failure); }

TaskStatus Selector::OnUpdate() { return RunInOrder(TaskStatus::Success); }

TaskStatus Parallel::OnUpdate() {
  bool anyRunning = false;
  for (auto& c : children_) {
    // A child that has succeeded is not ticked again while its siblings still run; OnStart clears
    // the results for the next run.
    if (HasResult(c.get()) && c->status() == TaskStatus::Success) continue;
    const TaskStatus s = TickChild(c.get());
    if (Halted()) return TaskStatus::Running;
    if (s == TaskStatus::Failure) {
      for (auto& other : children_) InterruptChild(other.get());
      return TaskStatus::Failure;
    }
    if (s == TaskStatus::Running) anyRunning = true;
  }
  return anyRunning ? TaskStatus::Running : TaskStatus::Success;
}

}  // namespace engine
