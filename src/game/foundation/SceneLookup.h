#pragma once
// How the singletons find their scene's own copy. A live copy comes first; failing that, a copy that a
// scene being activated right now is about to create (its root not activated yet), so that a manager
// asked for early is the scene's authored one and not a blank new object. A class that counts its
// copies (LiveInstances) is not looked for while none exists, and its only copy is judged on its own:
// the walks cover the whole scene.
#include "engine/GameObject.h"
#include "engine/World.h"

namespace foundation {

// True when the object and every parent are active of their own, i.e. it will be live once activated.
inline bool WillBeActive(const engine::GameObject* g) {
  for (const engine::Transform* t = g->transform(); t; t = t->parent())
    if (!t->gameObject()->activeSelf() || t->gameObject()->IsDestroyed()) return false;
  return true;
}

// Counts the objects of T in existence, so that a look-up for a class with none can skip the walk, and
// names the one there is, so that a look-up for a class with one need not walk either. Held as a member
// by the singleton bases, made with the component that holds it; copies count too (owner unknown).
template <typename T>
class LiveInstances {
 public:
  explicit LiveInstances(engine::Component* owner) : owner_(owner) { Link(); }
  LiveInstances(const LiveInstances&) { Link(); }
  LiveInstances& operator=(const LiveInstances&) { return *this; }
  ~LiveInstances() {
    (prev_ ? prev_->next_ : head_) = next_;
    if (next_) next_->prev_ = prev_;
    --count_;
  }
  static int Count() { return count_; }
  // The component holding the only copy; nullptr when there are none, several, or its owner is unknown.
  static engine::Component* Only() { return count_ == 1 ? head_->owner_ : nullptr; }

 private:
  void Link() {
    next_ = head_;
    if (head_) head_->prev_ = this;
    head_ = this;
    ++count_;
  }
  engine::Component* owner_ = nullptr;
  LiveInstances* prev_ = nullptr;
  LiveInstances* next_ = nullptr;
  static inline int count_ = 0;
  static inline LiveInstances* head_ = nullptr;
};

// What the walks of FindSceneInstance would find of `c` when it is the only T there is: the walks do
// not go below a destroyed object, take a live copy first, else one about to become live.
template <typename T>
T* AsTheWalksFindIt(T* c) {
  if (c->IsDestroyed()) return nullptr;
  engine::GameObject* g = c->gameObject();
  bool live = true;
  for (const engine::Transform* t = g->transform(); t; t = t->parent()) {
    const engine::GameObject* o = t->gameObject();
    if (o->IsDestroyed()) return nullptr;
    live = live && o->activeInHierarchy();
  }
  if (live) return c;
  return !c->IsCreated() && WillBeActive(g) ? c : nullptr;
}

template <typename T>
T* FindSceneInstance() {
  if constexpr (requires { T::InstancesAlive(); }) {
    if (T::InstancesAlive() == 0) return nullptr;
    if (engine::Component* only = LiveInstances<T>::Only()) return AsTheWalksFindIt(static_cast<T*>(only));
  }
  if (T* live = engine::FindObjectOfType<T>()) return live;
  T* pending = nullptr;
  engine::World::Get().VisitAll([&](engine::GameObject* g) {
    if (T* c = g->GetComponent<T>(); c && !c->IsCreated() && WillBeActive(g)) pending = c;
    return pending == nullptr;
  });
  return pending;
}

}  // namespace foundation
