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
  AnimationEvents(const AnimationEvents& other) : bindings_(other.bindings_), version_(NextStamp()), OnEnd(other.OnEnd) {}
  AnimationEvents& operator=(const AnimationEvents& other) {
    if (this != &other) {
      bindings_ = other.bindings_;
      OnEnd = other.OnEnd;
      version_ = NextStamp();
    }
    return *this;
  }

  AnimationEvents& Add(std::string name, Callback fn) {
    bindings_.push_back({std::move(name), std::move(fn)});
    version_ = NextStamp();
    return *this;
  }
  // Drops every callback of that name.
  void Remove(std::string_view name) {
    std::erase_if(bindings_, [&](const Binding& b) { return b.name == name; });
    version_ = NextStamp();
  }
  // Drops every callback, the end callback included.
  void Clear() {
    bindings_.clear();
    OnEnd = nullptr;
    version_ = NextStamp();
  }
  size_t Count() const { return bindings_.size(); }
  bool Has(std::string_view name) const {
    for (auto& b : bindings_)
      if (b.name == name) return true;
    return false;
  }

  // Changes whenever the named callbacks change, so a playing state knows to bind them again. Stamps are
  // unique across all event lists (0 only for one never changed), so equal stamps mean equal callbacks.
  uint64_t version() const { return version_; }

  struct Binding {
    std::string name;
    Callback fn;
  };
  const std::vector<Binding>& bindings() const { return bindings_; }

 private:
  static uint64_t NextStamp() {
    static uint64_t last = 0;  // main thread only, like everything that plays animations
    return ++last;
  }
  std::vector<Binding> bindings_;
  uint64_t version_ = 0;

 public:
  Callback OnEnd;
};

}  // namespace engine
