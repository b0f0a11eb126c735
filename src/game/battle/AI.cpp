#include "game/battle/AI.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/foundation/Layers.h"

#include <algorithm>
#include <cmath>

namespace game {

uint32_t AI::DuelLayer() const {
  return Team == game::Team::Player ? foundation::Layers::ENEMY_MASK : foundation::Layers::PLAYER_MASK;
}

void AI::LookAt(const engine::Vec3& position) {
  engine::Vec3 dir = position - Position();
  dir.y = 0;
  const float len2 = glm::dot(dir, dir);
  if (len2 < 1e-8f) return;
  // The yaw that faces dir, by half angles: cos a = z, sin a = x for the unit direction.
  const float z = dir.z / std::sqrt(len2);
  const float c = std::sqrt(std::max(0.0f, (1 + z) * 0.5f));
  const float s = std::copysign(std::sqrt(std::max(0.0f, (1 - z) * 0.5f)), dir.x);
  engine::Quat look(c, 0, s, 0);
  engine::Transform* t = transform();
  const engine::Quat from = t->rotation();
  float d = glm::dot(from, look);
  if (d < 0) {  // the short way round
    look = -look;
    d = -d;
  }
  if (d > 1 - 1e-7f) return;  // already facing it: leave the transform (and what follows it) untouched
  const float k = std::min(1.0f, engine::Time::deltaTime() * TurnSpeed);
  t->SetRotation(glm::normalize(from * (1.0f - k) + look * k));
}

}  // namespace game
