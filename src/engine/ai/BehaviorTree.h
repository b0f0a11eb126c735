#pragma once
// The component that runs a behaviour tree: one tick every frame in its OnUpdate (in component order).
//
//   auto* tree = unit->AddComponent<BehaviorTree>();
//   tree->SetContext(&battle);
//   tree->SetTree(TreeBuilder().Selector()
//                     .Sequence(Abort::LowerPriority).Condition<IsDead>().Action<Die>().End()
//                     .Action<Wander>()
//                 .End().Build());
//
// Rules:
// - The tasks' OnAwake runs once, at the first tick after SetTree, so everything the tasks look up on the
//   tree's object is in place by then.
// - When the root finishes, the next tick starts it again (restartWhenComplete, on by default); otherwise
//   the tree rests until Restart().
// - Disabling the tree (from outside, or from a task with DisableTree()) interrupts its running tasks:
//   their end steps run, deepest first. Inside a tick that happens as soon as the tick unwinds, and no
//   other step runs in between. Re-enabled, the tree starts again from the root.
// - End steps also run when the tree's object is destroyed: reach other objects from them by handle.
// - A tick allocates nothing of its own.
#include "engine/Component.h"
#include "engine/ai/Task.h"

#include <memory>

namespace engine {

class BehaviorTree : public Behaviour {
 public:
  BehaviorTree();
  ~BehaviorTree() override;

  // Replaces the tree; the old one's running tasks are interrupted first. Inside a tick of this tree the
  // swap waits until the tick has unwound.
  void SetTree(std::unique_ptr<Task> root);
  Task* root() const { return root_.get(); }

  void SetContext(void* context) { context_ = context; }
  void* contextPointer() const { return context_; }
  template <typename T>
  T* Context() const {
    return static_cast<T*>(context_);
  }

  bool restartWhenComplete = true;

  // Interrupts the running tasks; the next tick starts from the root.
  void Restart();
  // One tick now. OnUpdate calls it; tests may too.
  void Tick();
  bool IsTicking() const { return ticking_; }
  // Running while the root runs; otherwise how the root's last run ended.
  TaskStatus status() const { return root_ ? root_->status() : TaskStatus::Failure; }
  int ticks() const { return ticks_; }

  // The first task of type T, depth first from the root.
  template <typename T>
  T* FindTask() const {
    return FindTaskIn<T>(root_.get());
  }

  void OnUpdate() override { Tick(); }
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Task;
  template <typename T>
  static T* FindTaskIn(Task* t) {
    if (!t) return nullptr;
    if (auto* found = dynamic_cast<T*>(t)) return found;
    for (int i = 0, n = t->ChildCount(); i < n; ++i)
      if (T* found = FindTaskIn<T>(t->Child(i))) return found;
    return nullptr;
  }
  void Attach(Task* t);
  void Awake(Task* t);
  void Unwind();

  std::unique_ptr<Task> root_;
  std::unique_ptr<Task> pendingRoot_;
  bool hasPendingRoot_ = false;
  void* context_ = nullptr;
  bool awake_ = false;
  bool ticking_ = false;
  bool halting_ = false;      // stopped inside a tick: unwind, then interrupt
  bool restartPending_ = false;
  bool finished_ = false;
  int ticks_ = 0;
};

}  // namespace engine
