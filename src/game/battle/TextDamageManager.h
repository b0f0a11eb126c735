/*
 * Declares the scene's single access point for floating numbers, reached through instance(). Each
 * new manager takes the place of the one before.
 */
#pragma once
// Floating damage and heal numbers over units, coloured by who dealt the hit.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/battle/Unit.h"

namespace engine {
class DamageNumbers;
}

namespace game {

class TextDamageManager : public engine::Behaviour {
 public:
  // Null until a manager has been created, so callers such as Unit test it before use.
  static TextDamageManager* instance() { return instance_.Get(); }

  engine::Handle<engine::DamageNumbers> damageMeshText;
  engine::Handle<engine::DamageNumbers> regenMeshText;

  void TakeDamageUnit(Unit* unit, const TakeDamageSource& takeDamageSource);
  static engine::Color GetColorFromSoureDamage(const TakeDamageSource& takeDamageSource);
  static engine::Vec3 GetTextPosition(Unit* unit);
  void RegenText(Unit* unit, int amount);

  void OnCreate() override { instance_ = this; }

 private:
  static inline engine::Handle<TextDamageManager> instance_;
};

}  // namespace game
