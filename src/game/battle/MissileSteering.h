#pragma once
// What both kinds of missile share: a sideways weave around the predicted point, and turning towards
// it no faster than a rate.
#include "engine/Math.h"

namespace engine {
class Transform;
}

namespace game {

// The prediction moved sideways (along the missile's right) by a cosine weave scaled with the lead.
engine::Vec3 DeviatedPrediction(const engine::Transform& missile, const engine::Vec3& prediction, float deviationSpeed,
                                float deviationAmount, float lead);
// Turns the missile towards `point`, at most `degreesPerSecond` this frame.
void TurnTowards(engine::Transform& missile, const engine::Vec3& point, float degreesPerSecond);

}  // namespace game
