#pragma once
// A scene-component singleton whose Init() runs exactly once per instance, on whichever comes first:
// the engine creating it in a scene, or Instance() finding or making it. It survives scene loads.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "game/foundation/IInit.h"
#include "game/foundation/SceneLookup.h"
#include "game/foundation/TypeName.h"

namespace foundation {

template <typename T>
class LazySingleton : public engine::Behaviour, public IInit {
 public:
  static T* Instance() {
    if (!instance) {
      T* found = FindSceneInstance<T>();
      if (!found) {
        engine::GameObject* object = engine::GameObject::Create(TypeName<T>());
        found = object->AddComponent<T>();  // its creation hook runs Init at once when it is active
      }
      instance = found;
      RunInitOnce(found);
    }
    return instance.Get();
  }
  static bool HasInstance() { return static_cast<bool>(instance); }
  // How many copies of T exist (live, pending or destroyed but not yet freed).
  static int InstancesAlive() { return LiveInstances<T>::Count(); }

  bool inited() const override { return inited_; }
  void SetInited(bool value) override { inited_ = value; }
  void Init() override {}

  // Subclasses that extend this call it first; a duplicate reads IsDestroyed() afterwards.
  void OnCreate() override {
    T* self = static_cast<T*>(this);
    if (instance && instance.Get() != self) {
      engine::Destroy(gameObject());
      return;
    }
    instance = self;
    engine::KeepAcrossLoads(gameObject());
    RunInitOnce(self);
  }

 protected:
  static inline engine::Handle<T> instance;

 private:
  static void RunInitOnce(T* target) {
    if (target->inited()) return;
    target->SetInited(true);
    target->Init();
  }
  bool inited_ = false;
  LiveInstances<T> alive_{this};
};

}  // namespace foundation
