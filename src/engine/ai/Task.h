#pragma once
// The unit of a behaviour tree. A task has four steps, all virtual:
//   OnAwake   once, on the tree's first tick (the tree's object and context are in place by then)
//   OnStart   each time the task is entered
//   OnUpdate  every tick while it runs; returns Running, Success or Failure (default: Success at once)
//   OnEnd     when it finishes, and also when it is interrupted (an abort, the tree disabled or replaced)
#include <cstdint>

namespace engine {

class BehaviorTree;
class Composite;
class GameObject;

enum class TaskStatus : uint8_t { Running, Success, Failure };
const char* ToString(TaskStatus status);

class Task {
 public:
  Task() = default;
  virtual ~Task() = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
  virtual void OnEnd() {}

  // The tree component that runs this task, its object, and the context the tree was given.
  BehaviorTree* Owner() const { return tree_; }
  GameObject* gameObject() const;
  template <typename T>
  T* Context() const {
    return static_cast<T*>(ContextPointer());
  }
  // Stops the tree this task runs in (the unit stops thinking). Inside a tick, nothing more runs in that
  // tick but the end steps of the running tasks.
  void DisableTree();

  bool IsRunning() const { return running_; }
  // Running while it runs; otherwise how its last run ended (Failure when it was interrupted).
  TaskStatus status() const { return status_; }

  // Children, for composites and decorators.
  virtual int ChildCount() const { return 0; }
  virtual Task* Child(int /*index*/) const { return nullptr; }
  virtual bool IsConditional() const { return false; }
  // This task as a composite, or null: the abort checks ask it every tick, where a cast would cost.
  virtual Composite* AsComposite() { return nullptr; }

 protected:
  // Runs this task for one tick: OnStart when entered, OnUpdate, OnEnd when it finished.
  TaskStatus Tick();
  // Ends this task and everything running below it, deepest first, with their end steps.
  void Interrupt();
  // True once the tree was stopped during the current tick: composites unwind at once.
  bool Halted() const { return *halting_; }
  // Re-checks a conditional for an abort: only its update step runs.
  static TaskStatus Reevaluate(Task* conditional) { return conditional->OnUpdate(); }
  static bool HasResult(const Task* t) { return t->hasResult_; }
  static void ClearResult(Task* t) { t->hasResult_ = false; }
  static TaskStatus TickChild(Task* t) { return t->Tick(); }
  static void InterruptChild(Task* t) { t->Interrupt(); }

 private:
  friend class BehaviorTree;
  void* ContextPointer() const;

  BehaviorTree* tree_ = nullptr;
  // The tree's flag, read on every step of every tick; a task in no tree reads one that never rises.
  static constexpr bool kNeverHalting = false;
  const bool* halting_ = &kNeverHalting;
  TaskStatus status_ = TaskStatus::Failure;
  bool running_ = false;
  bool hasResult_ = false;  // finished since its parent last started (guards of conditional aborts)
};

// Inline: every step of every tick of every tree comes through here.
inline TaskStatus Task::Tick() {
  if (!running_) {
    running_ = true;
    status_ = TaskStatus::Running;
    OnStart();
    if (Halted()) return TaskStatus::Running;
  }
  const TaskStatus s = OnUpdate();
  // Stopped inside its own step: its end step runs with the others' when the tree unwinds.
  if (Halted()) return TaskStatus::Running;
  if (s != TaskStatus::Running) {
    running_ = false;
    status_ = s;
    hasResult_ = true;
    OnEnd();
  }
  return s;
}

// A task that only looks at the world and answers Success or Failure. Conditionals are what conditional
// aborts re-check.
class Conditional : public Task {
 public:
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
  bool IsConditional() const final { return true; }
};

}  // namespace engine
