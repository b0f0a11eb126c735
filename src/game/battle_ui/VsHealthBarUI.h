#pragma once
// The two side health bars of the fight, with trailing yellow bars. It also decides the end: when the
// enemies' summed health reaches 0 the battle is won, when the heroes' does it is lost.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class RectTransform;
class CanvasGroup;
}  // namespace engine

namespace game {

class Unit;

class VsHealthBarUI : public engine::Behaviour {
 public:
  engine::Handle<engine::Image> playerHealthBar;
  engine::Handle<engine::Image> enemyHealthBar;
  engine::Handle<engine::Image> playerHealthYellow;
  engine::Handle<engine::Image> enemyHealthYellow;
  float playerHealthMax = 0;
  float enemyHealthMax = 0;
  engine::Handle<engine::RectTransform> PlayerRecttransform;
  engine::Handle<engine::RectTransform> EnemyRecttransform;
  engine::Handle<engine::RectTransform> hidePlayerRecttransform;
  engine::Handle<engine::RectTransform> hideEnemyRecttransform;
  engine::Vec2 showPlayerAnchorPos{0, 0};
  engine::Vec2 showEnemyAnchorPos{0, 0};
  engine::Handle<engine::CanvasGroup> canvasGroup;

  float GetSumHealthPlayer() const;
  float GetSumHealthEnemy() const;
  void UpdateHelthData();
  engine::Routine FadeInRoutine(float duration);
  void FadeOut();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void OnTakeDamage(Unit* unit);
};

}  // namespace game
