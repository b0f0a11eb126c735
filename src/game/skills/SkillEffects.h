#pragma once
// The lava-rain and octopus objects of the battle map. Their effects come with the skills work; the
// battle already calls the camera shake of a rain drop.
#include "engine/Component.h"

namespace game {

class IBullet;

class LavaRain : public engine::Behaviour {
 public:
  void Rain() {}
  void RainShake(IBullet* /*bullet*/) { ++shakeCount; }
  int shakeCount = 0;
};

class Octopus : public engine::Behaviour {
 public:
  void Attack() {}
};

}  // namespace game
