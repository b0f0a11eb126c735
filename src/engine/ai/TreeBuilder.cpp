/*
 * Assembles a task tree from chained calls: a stack of raw pointers tracks the open composites and
 * decorators, while the tree itself owns the nodes. Each new node goes under the top of the stack,
 * or becomes the root when nothing is open. After the first error, later calls add and close
 * nothing, and Build() logs that error and returns null.
 */
#include "engine/ai/TreeBuilder.h"

#include "engine/Log.h"

namespace engine {

void TreeBuilder::Fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
}

TreeBuilder& TreeBuilder::Add(std::unique_ptr<Task> task) {
  if (!error_.empty()) return *this;
  if (!task) {
    // The node is not counted yet, hence + 1: a null given as the third node is reported as node
    // 3.
    Fail(fmt::format("node {} is empty", nodes_ + 1));
    return *this;
  }
  ++nodes_;
  if (open_.empty()) {
    if (root_) {
      Fail(fmt::format("node {} would be a second root (a missing Sequence or Selector around them?)", nodes_));
      return *this;
    }
    root_ = std::move(task);
    return *this;
  }
  Task* parent = open_.back();
  if (auto* composite = dynamic_cast<Composite*>(parent)) {
    composite->AddChild(std::move(task));
  } else if (auto* decorator = dynamic_cast<Decorator*>(parent)) {
    if (decorator->ChildCount() > 0) {
      Fail(fmt::format("node {}: a decorator takes one child", nodes_));
      return *this;
    }
    decorator->SetChild(std::move(task));
  }
  return *this;
}

TreeBuilder& TreeBuilder::Open(std::unique_ptr<Task> node) {
  // Taken before the move empties `node`. It is pushed only when no error is set, because a
  // refused node is destroyed and its pointer would dangle.
  Task* raw = node.get();
  Add(std::move(node));
  if (error_.empty()) open_.push_back(raw);
  return *this;
}

TreeBuilder& TreeBuilder::Sequence(Abort abort) { return Open(std::make_unique<engine::Sequence>(abort)); }
TreeBuilder& TreeBuilder::Selector(Abort abort) { return Open(std::make_unique<engine::Selector>(abort)); }
TreeBuilder& TreeBuilder::Parallel() { return Open(std::make_unique<engine::Parallel>()); }
TreeBuilder& TreeBuilder::Inverter() { return Open(std::make_unique<engine::Inverter>()); }
TreeBuilder& TreeBuilder::Repeater(int count, bool endOnFailure) {
  return Open(std::make_unique<engine::Repeater>(count, endOnFailure));
}

bool TreeBuilder::CloseTop() {
  Task* top = open_.back();
  // Only a missing child can turn up here, since Add refuses a second one.
  if (dynamic_cast<Decorator*>(top) && top->ChildCount() != 1) {
    Fail("a decorator was closed without a child");
    return false;
  }
  open_.pop_back();
  return true;
}

TreeBuilder& TreeBuilder::End() {
  if (!error_.empty()) return *this;
  if (open_.empty()) {
    Fail(fmt::format("End() after node {} has nothing open to close", nodes_));
    return *this;
  }
  CloseTop();
  return *this;
}

std::unique_ptr<Task> TreeBuilder::Build() {
  while (error_.empty() && !open_.empty()) CloseTop();
  if (error_.empty() && !root_) Fail("the tree has no nodes");
  if (!error_.empty()) {
    Log::Errorf("Behaviour tree not built: {}", error_);
    root_.reset();
    open_.clear();
    return nullptr;
  }
  return std::move(root_);
}

}  // namespace engine
