#pragma once
// Builds a behaviour tree in code, one node per call; composites and decorators stay open until End().
//
//   std::unique_ptr<Task> root = TreeBuilder()
//       .Selector()
//           .Sequence(Abort::LowerPriority).Condition<IsDead>().Action<Die>().End()
//           .Sequence(Abort::Self).Condition<IsPlaying>().Action<Fight>(2.0f).End()
//           .Action<Idle>()
//       .End()
//       .Build();
//
// Nodes still open at Build() are closed there. A malformed tree (End() with nothing open, a decorator
// without exactly one child, a second root, nothing at all) is reported with an error and Build() returns
// nullptr.
#include "engine/ai/Composite.h"
#include "engine/ai/Decorator.h"
#include "engine/ai/Task.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class TreeBuilder {
 public:
  TreeBuilder() = default;

  TreeBuilder& Sequence(Abort abort = Abort::None);
  TreeBuilder& Selector(Abort abort = Abort::None);
  TreeBuilder& Parallel();
  TreeBuilder& Inverter();
  TreeBuilder& Repeater(int count, bool endOnFailure = false);
  TreeBuilder& RepeatForever() { return Repeater(-1); }

  template <typename T, typename... Args>
  TreeBuilder& Action(Args&&... args) {
    static_assert(std::is_base_of_v<Task, T>, "Action needs a Task type");
    return Add(std::make_unique<T>(std::forward<Args>(args)...));
  }
  template <typename T, typename... Args>
  TreeBuilder& Condition(Args&&... args) {
    static_assert(std::is_base_of_v<Conditional, T>, "Condition needs a Conditional type");
    return Add(std::make_unique<T>(std::forward<Args>(args)...));
  }
  // A leaf, or a subtree built elsewhere.
  TreeBuilder& Add(std::unique_ptr<Task> task);
  // Closes the innermost open composite or decorator.
  TreeBuilder& End();

  std::unique_ptr<Task> Build();

 private:
  TreeBuilder& Open(std::unique_ptr<Task> node);
  void Fail(std::string message);
  bool CloseTop();

  std::unique_ptr<Task> root_;
  std::vector<Task*> open_;
  std::string error_;
  int nodes_ = 0;
};

}  // namespace engine
