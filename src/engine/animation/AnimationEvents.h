#pragma once
// Callbacks for a clip's named events and for its end, bound by event name.
//
//   transition.Events.Add("Hit", [this] { OnHit(); });   // every play of the transition
//   state->Events.Add("Hit", fn);                         // this play only
//   state->Events.OnEnd = [this] { ... };                  // a non-looping clip reached its end
//
// Several callbacks may be added for one name; they run in the order added. Names that the clip has no
// event for are reported once, when the state binds them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationEvents {
 public:
  using Callback = std::function<void()>;

  AnimationEvents() = default;
  AnimationEvents(const AnimationEvents& other) : bindings_(other.bindings_), OnEnd(other.OnEnd) {}
  AnimationEvents& operator=(const AnimationEvents& other) {
    if (this != &other) {
      bindings_ = other.bindings_;
      OnEnd = other.OnEnd;
      ++version_;
    }
    return *this;
  }

  AnimationEvents& Add(std::string name, Callback fn) {
    bindings_.push_back({std::move(name), std::move(fn)});
    ++version_;
    return *this;
  }
  // Drops every callback of that name.
  void Remove(std::string_view name) {
    std::erase_if(bindings_, [&](const Binding& b) { return b.name == name; });
    ++version_;
  }
  // Drops every callback, the end callback included.
  void Clear() {
    bindings_.clear();
    OnEnd = nullptr;
    ++version_;
  }
  size_t Count() const { return bindings_.size(); }
  bool Has(std::string_view name) const {
    for (auto& b : bindings_)
      if (b.name == name) return true;
    return false;
  }

  // Changes whenever the named callbacks change, so a playing state knows to bind them again.
  uint32_t version() const { return version_; }

  struct Binding {
    std::string name;
    Callback fn;
  };
  const std::vector<Binding>& bindings() const { return bindings_; }

 private:
  std::vector<Binding> bindings_;
  uint32_t version_ = 0;

 public:
  Callback OnEnd;
};

}  // namespace engine
