/*
 * Links a task to the tree that runs it, and ends a running branch from the bottom up.
 */
#include "engine/ai/Task.h"

#include "engine/ai/BehaviorTree.h"

namespace engine {

const char* ToString(TaskStatus status) {
  switch (status) {
    case TaskStatus::Running: return "Running";
    case TaskStatus::Success: return "Success";
    case TaskStatus::Failure: return "Failure";
  }
  return "?";
}

GameObject* Task::gameObject() const { return tree_ ? tree_->gameObject() : nullptr; }
void* Task::ContextPointer() const { return tree_ ? tree_->contextPointer() : nullptr; }

void Task::DisableTree() {
  if (tree_) tree_->SetEnabled(false);
}

void Task::Interrupt() {
  if (!running_) return;
  for (int i = 0, n = ChildCount(); i < n; ++i)
    if (Task* c = Child(i)) c->Interrupt();
  // Cleared before OnEnd, so an end step that leads back into Interrupt finds the task already
  // stopped.
  running_ = false;
  status_ = TaskStatus::Failure;
  OnEnd();
}

}  // namespace engine
