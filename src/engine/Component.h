#pragma once
// Components: the units of behaviour attached to scene objects. Hook order is fixed by the engine
// (see README.md): OnCreate, OnEnable, OnStart, OnUpdate / OnFixedUpdate / OnLateUpdate, OnDisable, OnDestroy.
#include "engine/Object.h"
#include "engine/Routine.h"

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
  Transform* transform() const;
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

 protected:
  Component() = default;
  void SetEnabledInternal(bool enabled);

 private:
  friend class World;
  friend class GameObject;
  friend class RoutineScheduler;
  friend class Behaviour;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool isBehaviour_ = false;
  int routineCount_ = 0;
  int updateIndex_ = -1;  // position in the world's update list, -1 when not listed
};

// A component with an enabled flag of its own. Only behaviours receive OnStart and the per-frame hooks.
class Behaviour : public Component {
 public:
  void SetEnabled(bool enabled) { SetEnabledInternal(enabled); }
  bool isActiveAndEnabled() const { return IsLive(); }

 protected:
  Behaviour();
};

}  // namespace engine
