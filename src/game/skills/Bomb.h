#pragma once
// A bomb: everything on `unitLayer` within 10 units takes 1000 damage (no defence, no number), then the
// blast plays. Nothing in the battle sets one off yet.
#include "engine/Component.h"
#include "engine/Object.h"

#include <cstdint>

namespace engine {
class ParticleEffect;
}

namespace game {

class Bomb : public engine::Behaviour {
 public:
  static constexpr float radius = 10;
  static constexpr int damage = 1000;
  engine::Handle<engine::ParticleEffect> ps;
  uint32_t unitLayer = 0;

  void Active();
  void OnCreate() override;
};

}  // namespace game
