#pragma once
// How the singletons find their scene's own copy. A live copy comes first; failing that, a copy that a
// scene being activated right now is about to create (its root not activated yet), so that a manager
// asked for early is the scene's authored one and not a blank new object. A class that counts its
// copies (LiveInstances) is not looked for while none exists: the walks cover the whole scene.
#include "engine/GameObject.h"
#include "engine/World.h"

namespace foundation {

// True when the object and every parent are active of their own, i.e. it will be live once activated.
inline bool WillBeActive(const engine::GameObject* g) {
  for (const engine::Transform* t = g->transform(); t; t = t->parent())
    if (!t->gameObject()->activeSelf() || t->gameObject()->IsDestroyed()) return false;
  return true;
}

// Counts the objects of T in existence, so that a look-up for a class with none can skip the walk.
// Held as a member by the singleton bases; copies count too.
template <typename T>
class LiveInstances {
 public:
  LiveInstances() { ++count_; }
  LiveInstances(const LiveInstances&) { ++count_; }
  LiveInstances& operator=(const LiveInstances&) { return *this; }
  ~LiveInstances() { --count_; }
  static int Count() { return count_; }

 private:
  static inline int count_ = 0;
};

template <typename T>
T* FindSceneInstance() {
  if constexpr (requires { T::InstancesAlive(); })
    if (T::InstancesAlive() == 0) return nullptr;
  if (T* live = engine::FindObjectOfType<T>()) return live;
  T* pending = nullptr;
  engine::World::Get().VisitAll([&](engine::GameObject* g) {
    if (T* c = g->GetComponent<T>(); c && !c->IsCreated() && WillBeActive(g)) pending = c;
    return pending == nullptr;
  });
  return pending;
}

}  // namespace foundation
