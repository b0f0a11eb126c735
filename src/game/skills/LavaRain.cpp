/*
 * Fires one drop from each child point in turn and turns a drop's touch into a shake of camera and
 * HUD. Rain starts the routine, which takes each drop from the pool and shoots it.
 */
#include "game/skills/LavaRain.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/camera/ImpulseSource.h"
#include "game/battle/IBullet.h"
#include "game/rewards/Popup.h"

namespace game {

void LavaRain::OnCreate() {
  dropPoints.clear();
  // Taken once, before any rain: the drops themselves become children of this object later and
  // must not count as drop points.
  for (engine::Transform* child : transform()->children()) dropPoints.emplace_back(child);
}

void LavaRain::Rain() { StartRoutine(IE_Rain()); }

engine::Routine LavaRain::IE_Rain() {
  for (size_t i = 0; i < dropPoints.size(); ++i) {
    engine::Transform* point = dropPoints[i].Get();
    if (point && bulletTemplate) {
      if (auto* drop = dynamic_cast<Bullet*>(drops.Acquire(*bulletTemplate))) {
        if (drop->transform()->parent() != transform()) drop->transform()->SetParent(transform(), true);
        drop->ShootToByDirection(Team::Player, point->position() + engine::Random::insideUnitSphere() * scatterRadius,
                                 direction, dropSpeed);
      }
    }
    // Outside the check, so a missing point still uses its tenth of a second and the rhythm holds;
    // ten points take one second.
    co_await engine::Wait::Seconds(0.1);
  }
}

void LavaRain::RainShake(IBullet* bullet) {
  ++shakeCount;
  if (engine::ImpulseSource* source = impulseSource.Get()) {
    engine::Vec3 at = bullet ? bullet->transform()->position() : transform()->position();
    source->GenerateImpulseAt(at, {0, -shakeAmount, 0});
  }
  if (ShakeUI* shake = ShakeUI::instance.Get()) shake->RainShakeUI();
}

}  // namespace game
