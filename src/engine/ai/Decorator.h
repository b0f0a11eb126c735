#pragma once
// Tasks with one child that change how it runs: Inverter and Repeater.
#include "engine/ai/Task.h"

#include <memory>

namespace engine {

class Decorator : public Task {
 public:
  void SetChild(std::unique_ptr<Task> child) { child_ = std::move(child); }
  int ChildCount() const override { return child_ ? 1 : 0; }
  Task* Child(int index) const override { return index == 0 ? child_.get() : nullptr; }

 protected:
  std::unique_ptr<Task> child_;
};

// Success becomes Failure and Failure Success; Running stays Running.
class Inverter : public Decorator {
 public:
  TaskStatus OnUpdate() override;
};

// Runs its child `count` times (a negative count: for ever), one run at most per tick, then succeeds.
// With endOnFailure a failing run ends the repeater with Failure.
class Repeater : public Decorator {
 public:
  explicit Repeater(int count = -1, bool endOnFailure = false) : count_(count), endOnFailure_(endOnFailure) {}
  void OnStart() override { done_ = 0; }
  TaskStatus OnUpdate() override;
  int completedRuns() const { return done_; }

 private:
  int count_;
  bool endOnFailure_;
  int done_ = 0;
};

}  // namespace engine
