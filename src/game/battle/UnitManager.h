#pragma once
// The lists of the battle's units that the damage bonus, the skills and the HUD read: every hero
// placed and every enemy of the wave, dead ones included. One per battle scene: each new manager is
// the live one and starts with empty lists, so no battle sees the units of an earlier one.
#include "engine/Component.h"
#include "engine/Object.h"

#include <vector>

namespace game {

class Unit;
class Hero;

class UnitManager : public engine::Behaviour {
 public:
  static UnitManager* Instance() { return instance.Get(); }

  std::vector<engine::Handle<Unit>> playerUnits;
  std::vector<engine::Handle<Unit>> enemyUnits;

  void AddEnemy(Unit* unit);
  // Destroys every placed hero's model and empties the list (re-pick).
  void Refesh();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnHeroPlaced(Hero* hero);
  static inline engine::Handle<UnitManager> instance;
};

}  // namespace game
