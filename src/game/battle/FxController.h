#pragma once
// Spawns the battle's heal, coin and ice effects. One per battle scene (the scene's copy is the live one).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
struct Prefab;
}

namespace game {

class Unit;

class FxController : public engine::Behaviour {
 public:
  static FxController* Instance() { return instance.Get(); }

  const engine::Prefab* healthFx = nullptr;
  const engine::Prefab* coinFx = nullptr;
  // The ice crystal comes with the skills work; until then freezing shows only the ice shell.
  const engine::Prefab* iceCrytal = nullptr;
  int coinCount = 0;

  void MakeHealth(const engine::Vec3& position);
  void MakeCoin(const engine::Vec3& position);
  void MakeFreeze(Unit* unit);

  void OnCreate() override { instance = this; }

 private:
  void Make(const engine::Prefab* fx, const engine::Vec3& position);
  static inline engine::Handle<FxController> instance;
};

}  // namespace game
