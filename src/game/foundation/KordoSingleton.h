#pragma once
// A scene-component singleton. The first instance (found in the loaded scenes or made on demand) serves
// for the whole run and survives scene loads; a copy that a later scene brings along destroys its object.
//
//   class KordoTimerManager : public KordoSingleton<KordoTimerManager> { ... };
//   KordoTimerManager::Instance()->...
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "game/foundation/SceneLookup.h"
#include "game/foundation/TypeName.h"

namespace foundation {

template <typename T>
class KordoSingleton : public engine::Behaviour {
 public:
  // Never null: takes a T from the loaded scenes, or makes an object named after T.
  static T* Instance() {
    if (!instance) {
      if (T* found = FindSceneInstance<T>()) {
        instance = found;
      } else {
        engine::GameObject* object = engine::GameObject::Create(TypeName<T>());
        T* created = object->AddComponent<T>();
        // While a tree is being built the creation hook waits for activation; take the copy now.
        if (!instance) instance = created;
      }
    }
    return instance.Get();
  }
  static bool HasInstance() { return static_cast<bool>(instance); }
  // How many copies of T exist (live, pending or destroyed but not yet freed).
  static int InstancesAlive() { return LiveInstances<T>::Count(); }

  // Subclasses that extend this call it first; a duplicate reads IsDestroyed() afterwards.
  void OnCreate() override {
    T* self = static_cast<T*>(this);
    if (!instance || instance.Get() == self) {
      // Also when Instance() found this copy before its creation hook ran: it must still survive loads.
      instance = self;
      engine::KeepAcrossLoads(gameObject());
    } else {
      engine::Destroy(gameObject());
    }
  }

 protected:
  static inline engine::Handle<T> instance;

 private:
  LiveInstances<T> alive_{this};
};

}  // namespace foundation
