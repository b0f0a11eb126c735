#pragma once
// Spawns the battle's heal, coin and ice effects. One per battle scene (the scene's copy is the live one).
// Heal and coin effects that have finished playing are replayed rather than made again.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <vector>

namespace engine {
struct Prefab;
class ParticleEffect;
}  // namespace engine

namespace game {

class Unit;

class FxController : public engine::Behaviour {
 public:
  static FxController* Instance() { return instance.Get(); }

  const engine::Prefab* healthFx = nullptr;
  const engine::Prefab* coinFx = nullptr;
  const engine::Prefab* iceCrytal = nullptr;
  static constexpr float freezeDuration = 3;
  int coinCount = 0;

  void MakeHealth(const engine::Vec3& position);
  void MakeCoin(const engine::Vec3& position);
  // A 3-second ice crystal on the unit; a unit frozen before gets its crystal back rather than a new one.
  void MakeFreeze(Unit* unit);

  void OnCreate() override { instance = this; }

 private:
  void Make(const engine::Prefab* fx, const engine::Vec3& position);

  struct Made {
    const engine::Prefab* prefab = nullptr;
    engine::Handle<engine::ParticleEffect> effect;
  };
  std::vector<Made> made;
  static inline engine::Handle<FxController> instance;
};

}  // namespace game
