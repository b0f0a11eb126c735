#pragma once
// Multicast events. Listeners run in the order added; one added during a raise waits for the next raise;
// one removed during a raise is not called after its removal.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <typename... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerId Add(Fn fn) {
    ListenerId id = ++nextId_;
    listeners_.push_back({id, nullptr, std::move(fn)});
    return id;
  }
  // Keyed by an owner pointer, so a component can remove everything it added with Remove(this).
  ListenerId Add(const void* owner, Fn fn) {
    ListenerId id = ++nextId_;
    listeners_.push_back({id, owner, std::move(fn)});
    return id;
  }
  void Remove(ListenerId id) {
    for (auto& l : listeners_)
      if (l.id == id) Drop(l);
    Compact();
  }
  void Remove(const void* owner) {
    if (!owner) return;
    for (auto& l : listeners_)
      if (l.owner == owner) Drop(l);
    Compact();
  }
  void Clear() {
    for (auto& l : listeners_) Drop(l);
    Compact();
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& l : listeners_)
      if (l.fn) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }

  void Raise(Args... args) {
    ++raising_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      if (!listeners_[i].fn) continue;
      // Copy: the listener may remove itself (and so destroy its function) while running.
      Fn fn = listeners_[i].fn;
      fn(args...);
    }
    --raising_;
    Compact();
  }
  void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

 private:
  struct Listener {
    ListenerId id;
    const void* owner;
    Fn fn;
  };
  void Drop(Listener& l) {
    l.fn = nullptr;
    l.owner = nullptr;
    l.id = 0;
    dirty_ = true;
  }
  void Compact() {
    if (raising_ > 0 || !dirty_) return;
    std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
    dirty_ = false;
  }

  std::vector<Listener> listeners_;
  ListenerId nextId_ = 0;
  int raising_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
