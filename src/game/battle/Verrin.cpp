#include "game/battle/Verrin.h"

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
  engine::Vec3 offset = transform()->right() * static_cast<float>(std::cos(engine::Time::time() * _deviationSpeed));
  _deviatedPrediction = _standardPrediction + offset * _deviationAmount * lead;
}

void Missile::RotateRocket() {
  engine::Vec3 heading = _deviatedPrediction - transform()->position();
  if (glm::dot(heading, heading) < 1e-8f) return;
  engine::Quat from = transform()->rotation();
  engine::Quat to = engine::math::LookRotation(glm::normalize(heading));
  float cosHalf = std::clamp(std::abs(glm::dot(from, to)), 0.0f, 1.0f);
  float angle = glm::degrees(2.0f * std::acos(cosHalf));
  float maxStep = _rotateSpeed * engine::Time::deltaTime();
  float t = angle <= maxStep || angle < 1e-4f ? 1.0f : maxStep / angle;
  transform()->SetRotation(glm::slerp(from, to, t));
}

void Missile::OnFixedUpdate() {
  engine::Rigidbody* rb = _rb.Get();
  Target* target = _target.Get();
  if (!rb || !target) return;
  rb->SetVelocity(transform()->forward() * _speed);
  float distance = glm::distance(transform()->position(), target->transform()->position());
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
        break;
      }
  }
  engine::Destroy(gameObject());
}

}  // namespace game::Verrin
