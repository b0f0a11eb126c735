#pragma once
// Components: the units of behaviour attached to scene objects. Hook order is fixed by the engine
// (see README.md): OnCreate, OnEnable, OnStart, OnUpdate / OnFixedUpdate / OnLateUpdate, OnDisable, OnDestroy.
#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

class GameObject;
class Transform;
class RectTransform;
struct Collision;
class Collider;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  // A component goes by its object's name.
  const std::string& name() const;
  Transform* transform() const { return transform_; }
  RectTransform* rectTransform() const;

  // Live: enabled, object active in the hierarchy, not destroyed.
  bool IsLive() const { return live_; }
  bool IsCreated() const { return created_; }
  bool enabled() const { return enabled_; }

  template <typename T>
  T* GetComponent() const;

  // Routines. The first step runs at once; the routine stops for good when this component stops
  // being live. Starting one on a component that is not live logs an error and returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Hooks; empty by default.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnFixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Contact and press hooks, called by the physics and input systems.
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnPointerPress() {}

 public:
  enum FrameHook : uint8_t { kFixedUpdateHook = 0, kUpdateHook = 1, kLateUpdateHook = 2 };
  static constexpr int kFrameHookCount = 3;
  static constexpr uint8_t kAllFrameHooks = 0b111;
  // Which per-frame hooks T (or a class between it and Component) overrides. A hook that cannot be
  // named from here counts as overridden.
  template <typename T>
  static constexpr uint8_t FrameHooksOf();

 protected:
  Component() = default;
  void SetEnabledInternal(bool enabled);

 private:
  friend class World;
  friend class GameObject;
  friend class RoutineScheduler;
  friend class Behaviour;

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, kept here so that reading it is one load
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;  // in the world's list of behaviours waiting for OnStart
  bool isBehaviour_ = false;
  int routineCount_ = 0;
  int updateIndex_ = -1;  // position in the world's behaviour list, -1 when not listed
  // Per-frame hooks this component's class overrides, and its place in each hook's list: a behaviour
  // that never overrides OnLateUpdate, say, is not visited in that pass at all.
  uint8_t frameHooks_ = kAllFrameHooks;
  int hookIndex_[kFrameHookCount] = {-1, -1, -1};
};

namespace detail {
using FrameHookFn = void (Component::*)();
}  // namespace detail

template <typename T>
constexpr uint8_t Component::FrameHooksOf() {
  uint8_t mask = 0;
  if constexpr (requires { &T::OnFixedUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), detail::FrameHookFn>) mask |= 1u << kFixedUpdateHook;
  } else {
    mask |= 1u << kFixedUpdateHook;
  }
  if constexpr (requires { &T::OnUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), detail::FrameHookFn>) mask |= 1u << kUpdateHook;
  } else {
    mask |= 1u << kUpdateHook;
  }
  if constexpr (requires { &T::OnLateUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), detail::FrameHookFn>) mask |= 1u << kLateUpdateHook;
  } else {
    mask |= 1u << kLateUpdateHook;
  }
  return mask;
}

// A component with an enabled flag of its own. Only behaviours receive OnStart and the per-frame hooks.
class Behaviour : public Component {
 public:
  void SetEnabled(bool enabled) { SetEnabledInternal(enabled); }
  bool isActiveAndEnabled() const { return IsLive(); }

 protected:
  Behaviour();
};

namespace detail {
// What a cast of a component of one class to T gave. The answer depends only on the two classes, so it
// is worked out once; the hot look-ups (GetComponent on every frame, over objects that hold a dozen
// classes) then cost a hash and a compare instead of a walk of the class tree. One slot per hash: two
// classes that share one take turns.
struct CastMemo {
  static constexpr unsigned kBits = 6;
  const std::type_info* type[1u << kBits];
  bool is[1u << kBits];
  static unsigned Slot(const std::type_info* t) {
    return static_cast<unsigned>((reinterpret_cast<uintptr_t>(t) * uint64_t{0x9E3779B97F4A7C15}) >> (64 - kBits));
  }
};
}  // namespace detail

// dynamic_cast<T*>(c), remembered by class.
template <typename T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    auto sure = [c] {
      if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
      else return dynamic_cast<T*>(c);
    };
    const std::type_info* type = &typeid(*c);
    static thread_local detail::CastMemo memo;
    const unsigned slot = detail::CastMemo::Slot(type);
    if (memo.type[slot] == type) return memo.is[slot] ? sure() : nullptr;
    T* t = dynamic_cast<T*>(c);
    memo.type[slot] = type;
    memo.is[slot] = t != nullptr;
    return t;
  }
}
template <typename T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
