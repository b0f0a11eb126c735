#include "engine/ai/Composite.h"

#include <algorithm>

namespace engine {

void Composite::AddChild(std::unique_ptr<Task> child) {
  if (!child) return;
  kinds_.push_back({child->IsConditional(), child->AsComposite()});
  children_.push_back(std::move(child));
}

void Composite::OnStart() {
  index_ = 0;
  for (auto& c : children_) ClearResult(c.get());
}

bool Composite::GuardsChanged() {
  for (size_t i = 0; i < children_.size(); ++i) {
    Task* c = children_[i].get();
    if (!kinds_[i].conditional || !HasResult(c)) continue;
    if (Reevaluate(c) != c->status()) return true;
    if (Halted()) return false;
  }
  return false;
}

int Composite::CheckAborts() {
  const int running = std::min(index_, static_cast<int>(children_.size()));
  const bool self = AbortsSelf();
  for (int j = 0; j < running; ++j) {
    Task* c = children_[j].get();
    if (self && kinds_[j].conditional && HasResult(c)) {
      if (Reevaluate(c) != c->status()) return j;
    } else if (Composite* guarded = kinds_[j].composite) {
      if (guarded->AbortsLowerPriority() && !guarded->IsRunning() && HasResult(guarded) && guarded->GuardsChanged())
        return j;
    }
    if (Halted()) return -1;
  }
  return -1;
}

void Composite::ApplyAborts() {
  if (index_ <= 0 || index_ >= ChildCount() || !children_[index_]->IsRunning()) return;
  const int back = CheckAborts();
  if (back < 0 || Halted()) return;
  InterruptChild(children_[index_].get());
  if (Halted()) return;
  for (int j = back; j < ChildCount(); ++j) ClearResult(children_[j].get());
  index_ = back;
}

TaskStatus Composite::RunInOrder(TaskStatus stopOn) {
  ApplyAborts();
  const int n = ChildCount();
  while (index_ < n) {
    if (Halted()) return TaskStatus::Running;
    const TaskStatus s = TickChild(children_[index_].get());
    if (Halted() || s == TaskStatus::Running) return TaskStatus::Running;
    if (s == stopOn) return stopOn;
    ++index_;
  }
  return stopOn == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus Sequence::OnUpdate() { return RunInOrder(TaskStatus::Failure); }

TaskStatus Selector::OnUpdate() { return RunInOrder(TaskStatus::Success); }

TaskStatus Parallel::OnUpdate() {
  bool anyRunning = false;
  for (auto& c : children_) {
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
