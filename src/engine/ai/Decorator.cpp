#include "engine/ai/Decorator.h"

namespace engine {

TaskStatus Inverter::OnUpdate() {
  if (!child_) return TaskStatus::Failure;
  const TaskStatus s = TickChild(child_.get());
  if (Halted() || s == TaskStatus::Running) return TaskStatus::Running;
  return s == TaskStatus::Success ? TaskStatus::Failure : TaskStatus::Success;
}

TaskStatus Repeater::OnUpdate() {
  if (count_ == 0) return TaskStatus::Success;
  if (!child_) return TaskStatus::Failure;
  const TaskStatus s = TickChild(child_.get());
  if (Halted() || s == TaskStatus::Running) return TaskStatus::Running;
  if (s == TaskStatus::Failure && endOnFailure_) return TaskStatus::Failure;
  ++done_;
  if (count_ > 0 && done_ >= count_) return TaskStatus::Success;
  // The next run starts on the next tick, so a child that finishes at once cannot spin a tick forever.
  return TaskStatus::Running;
}

}  // namespace engine
