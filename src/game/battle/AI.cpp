#include "game/battle/AI.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/foundation/Layers.h"

#include <algorithm>

namespace game {

uint32_t AI::DuelLayer() const {
  return Team == game::Team::Player ? foundation::Layers::ENEMY_MASK : foundation::Layers::PLAYER_MASK;
}

void AI::LookAt(const engine::Vec3& position) {
  engine::Vec3 dir = position - Position();
  dir.y = 0;
  if (glm::dot(dir, dir) < 1e-8f) return;
  engine::Quat look = engine::math::LookRotation(glm::normalize(dir));
  engine::Quat from = transform()->rotation();
  if (glm::dot(from, look) < 0) look = -look;  // the short way round
  float t = std::min(1.0f, engine::Time::deltaTime() * TurnSpeed);
  transform()->SetRotation(glm::normalize(from * (1.0f - t) + look * t));
}

}  // namespace game
