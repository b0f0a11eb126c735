/*
 * Steers in two steps: the aim point is shifted sideways, then the nose turns towards it at a
 * limited rate. Neither step changes the missile's position.
 */
#include "game/battle/MissileSteering.h"

#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace game {

engine::Vec3 DeviatedPrediction(const engine::Transform& missile, const engine::Vec3& prediction, float deviationSpeed,
                                float deviationAmount, float lead) {
  engine::Vec3 offset = missile.right() * static_cast<float>(std::cos(engine::Time::time() * deviationSpeed));
  return prediction + offset * deviationAmount * lead;
}

void TurnTowards(engine::Transform& missile, const engine::Vec3& point, float degreesPerSecond) {
  engine::Vec3 heading = point - missile.position();
  if (glm::dot(heading, heading) < 1e-8f) return;
  engine::Quat from = missile.rotation();
  engine::Quat to = engine::math::LookRotation(glm::normalize(heading));
  // A quaternion and its negative are the same rotation, hence the abs; the clamp keeps rounding
  // errors out of acos.
  float cosHalf = std::clamp(std::abs(glm::dot(from, to)), 0.0f, 1.0f);
  float angle = glm::degrees(2.0f * std::acos(cosHalf));
  float maxStep = degreesPerSecond * engine::Time::deltaTime();
  // At 95 degrees per second and a 0.02 s frame the step is 1.9 degrees, so a 19 degree gap gives
  // t = 0.1.
  float t = angle <= maxStep || angle < 1e-4f ? 1.0f : maxStep / angle;
  missile.SetRotation(glm::slerp(from, to, t));
}

}  // namespace game
