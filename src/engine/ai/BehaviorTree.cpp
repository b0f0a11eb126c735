/*
 * Runs one task tree from Tick(), never re-entering it. While a tick is on the stack, SetTree,
 * Restart and OnDisable only raise halting_, whose address Attach hands to every task; Unwind does
 * the interrupting once the root's Tick has returned.
 */
#include "engine/ai/BehaviorTree.h"

namespace engine {

BehaviorTree::BehaviorTree() = default;
BehaviorTree::~BehaviorTree() = default;

void BehaviorTree::Attach(Task* t) {
  if (!t) return;
  t->tree_ = this;
  t->halting_ = &halting_;
  for (int i = 0, n = t->ChildCount(); i < n; ++i) Attach(t->Child(i));
}

void BehaviorTree::Awake(Task* t) {
  if (!t) return;
  t->OnAwake();
  for (int i = 0, n = t->ChildCount(); i < n; ++i) Awake(t->Child(i));
}

void BehaviorTree::SetTree(std::unique_ptr<Task> root) {
  if (ticking_) {
    pendingRoot_ = std::move(root);
    // A separate flag, because a null root is a valid replacement and pendingRoot_ alone could not
    // show that a swap is waiting.
    hasPendingRoot_ = true;
    halting_ = true;
    return;
  }
  if (root_) root_->Interrupt();
  root_ = std::move(root);
  Attach(root_.get());
  awake_ = false;
  finished_ = false;
}

void BehaviorTree::Restart() {
  if (ticking_) {
    restartPending_ = true;
    halting_ = true;
    return;
  }
  if (root_) root_->Interrupt();
  finished_ = false;
}

void BehaviorTree::Tick() {
  if (!root_ || ticking_) return;
  if (finished_ && !restartWhenComplete) return;
  ticking_ = true;
  if (!awake_) {
    awake_ = true;
    Awake(root_.get());
  }
  // An OnAwake above may already have halted the tree, in which case the root is not ticked at
  // all.
  if (!halting_) {
    const TaskStatus s = root_->Tick();
    finished_ = s != TaskStatus::Running;
  }
  ++ticks_;
  ticking_ = false;
  if (halting_) Unwind();
}

// After a tick in which the tree was stopped, restarted or replaced: the running tasks end now.
void BehaviorTree::Unwind() {
  if (!halting_) return;
  halting_ = false;
  if (root_) root_->Interrupt();
  finished_ = false;
  restartPending_ = false;
  if (hasPendingRoot_) {
    hasPendingRoot_ = false;
    // ticking_ is already false here, so this call takes SetTree's immediate path instead of
    // queueing again.
    SetTree(std::move(pendingRoot_));
  }
}

void BehaviorTree::OnDisable() {
  if (ticking_) {
    halting_ = true;  // the tick unwinds first; Tick() then interrupts
    return;
  }
  if (root_) root_->Interrupt();
  finished_ = false;
}

void BehaviorTree::OnDestroy() {
  if (root_ && !ticking_) root_->Interrupt();
}

}  // namespace engine
