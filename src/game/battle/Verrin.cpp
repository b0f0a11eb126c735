/*
 * Steers a missile at a moving target in fixed physics steps: fly forward, predict where the
 * target will be, deviate that point, then turn towards it. The turn shows in the velocity of the
 * following step. A collision ends the missile and sets off what it hit, if that can explode.
 */
#include "game/battle/Verrin.h"

#include "game/battle/MissileSteering.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace game::Verrin {

void Target::Explode() { engine::Destroy(gameObject()); }

void Target::OnUpdate() {
  engine::Rigidbody* rb = _rb.Get();
  if (!rb) return;
  // The velocity turns at _speed radians per second with length _size, which makes a circle of
  // radius _size / _speed: 10 / 10 = 1 with the defaults.
  double t = engine::Time::time() * _speed;
  rb->SetVelocity({static_cast<float>(std::cos(t)) * _size, static_cast<float>(std::sin(t)) * _size, 0});
}

void Missile::PredictMovement(float lead) {
  Target* target = _target.Get();
  engine::Rigidbody* rb = target ? target->Rb() : nullptr;
  if (!rb) return;
  float time = _maxTimePrediction * lead;
  _standardPrediction = rb->position() + rb->velocity() * time;
}

void Missile::AddDeviation(float lead) {
  _deviatedPrediction = DeviatedPrediction(*transform(), _standardPrediction, _deviationSpeed, _deviationAmount, lead);
}

void Missile::RotateRocket() { TurnTowards(*transform(), _deviatedPrediction, _rotateSpeed); }

void Missile::OnFixedUpdate() {
  engine::Rigidbody* rb = _rb.Get();
  Target* target = _target.Get();
  if (!rb || !target) return;
  rb->SetVelocity(transform()->forward() * _speed);
  float distance = glm::distance(transform()->position(), target->transform()->position());
  // With the default range of 5 to 100, a distance of 52.5 gives a lead of 0.5, so the prediction
  // looks 5 * 0.5 = 2.5 ahead.
  float lead = engine::math::InverseLerp(_minDistancePredict, _maxDistancePredict, distance);
  PredictMovement(lead);
  AddDeviation(lead);
  RotateRocket();
}

void Missile::OnCollisionEnter(const engine::Collision& collision) {
  if (_explosionTemplate) engine::Instantiate(*_explosionTemplate, transform()->position(), engine::Quat(1, 0, 0, 0));
  if (engine::GameObject* g = collision.gameObject()) {
    for (const auto& c : g->components())
      if (auto* e = dynamic_cast<IExplode*>(c.get()); e && !c->IsDestroyed()) {
        e->Explode();
        // Stop at once: Explode may destroy the object whose components are being walked.
        break;
      }
  }
  engine::Destroy(gameObject());
}

}  // namespace game::Verrin
