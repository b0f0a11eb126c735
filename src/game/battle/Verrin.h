/*
 * The missile reads its target through weak handles and keeps the aim point in two stages, the
 * plain prediction and the deviated one. IExplode lets it set off what it hits without knowing the
 * type.
 */
#pragma once
// A stand-alone homing missile and the moving practice target it chases.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Rigidbody;
struct Collision;
struct Prefab;
}  // namespace engine

namespace game::Verrin {

class IExplode {
 public:
  virtual ~IExplode() = default;
  virtual void Explode() = 0;
};

class Target : public engine::Behaviour, public IExplode {
 public:
  engine::Handle<engine::Rigidbody> _rb;
  // Length of the velocity, not the radius of the path.
  float _size = 10;
  float _speed = 10;
  // Null when the body is unset or gone; the missile then keeps its last prediction.
  engine::Rigidbody* Rb() const { return _rb.Get(); }
  void Explode() override;
  void OnUpdate() override;
};

class Missile : public engine::Behaviour {
 public:
  engine::Handle<engine::Rigidbody> _rb;
  engine::Handle<Target> _target;
  const engine::Prefab* _explosionTemplate = nullptr;
  float _speed = 15;
  float _rotateSpeed = 95;
  float _maxDistancePredict = 100;
  float _minDistancePredict = 5;
  // How far ahead to predict at a lead of 1; shorter leads scale it down.
  float _maxTimePrediction = 5;
  engine::Vec3 _standardPrediction{0, 0, 0};
  engine::Vec3 _deviatedPrediction{0, 0, 0};
  float _deviationAmount = 50;
  float _deviationSpeed = 2;

  void PredictMovement(float leadTimePercentage);
  void AddDeviation(float leadTimePercentage);
  void RotateRocket();

  void OnFixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game::Verrin
