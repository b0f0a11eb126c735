#pragma once
// Projectiles: the base IBullet, the straight Bullet and the homing Missile.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/data/GameTypes.h"

namespace engine {
class Rigidbody;
class ParticleEffect;
class Transform;
class Collider;
}  // namespace engine

namespace game {

class Unit;

enum class BulletType : int { Damage = 0 };

class IBullet : public engine::Behaviour {
 public:
  engine::Handle<Unit> Owner;
  bool IsRainSkill = false;
  game::Team team = game::Team::None;
  BulletType type = BulletType::Damage;
  int damage = 0;
  engine::Handle<engine::ParticleEffect> impactFx;
  engine::Handle<engine::ParticleEffect> muzzleFx;
  game::RankType RankType = game::RankType::Common;
  // Kept by a shooter's ProjectilePool: a spent one is set aside for reuse instead of destroyed.
  bool pooled = false;

  int Damage() const { return damage; }
  game::Team Team() const { return team; }
  BulletType Type() const { return type; }
  void SetDamage(int dmg, game::RankType rankType) {
    damage = dmg;
    RankType = rankType;
  }
  virtual void ShootTo(game::Team shooterTeam, engine::Transform* spawnPoint, Unit* unit) = 0;
  virtual void OnImpact(Unit* /*unit*/) {}
  // Spent and set aside, ready to be fired again.
  virtual bool IsIdle() const = 0;
  // Makes an idle projectile ready for ShootTo, as if just made.
  virtual void Rearm() = 0;

 protected:
  // Shows an effect that is a child of the projectile, detached so it stays where it played.
  static void PlayDetached(engine::ParticleEffect* fx);
};

class Bullet : public IBullet {
 public:
  engine::Handle<engine::Rigidbody> Rib;
  // A bullet that has hit nothing for this long is removed (a target that died before the hit
  // would otherwise leave it flying for the rest of the battle).
  float maxLifetime = 10;

  void ShootTo(game::Team shooterTeam, engine::Transform* spawnPoint, Unit* unit) override;
  void ShootToByDirection(game::Team shooterTeam, const engine::Vec3& spawnPosition, const engine::Vec3& direction, float speed);
  void OnImpact(Unit* unit) override;
  void ClearBullet();
  bool IsIdle() const override;
  void Rearm() override;

  void OnCreate() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  float age = 0;
  bool cleared = false;
  double restingSince = 0;  // fixed time when it was set aside
  int restSpot = -1;        // its own place while set aside
};

class Missile : public IBullet {
 public:
  engine::Handle<engine::Transform> target;
  engine::Handle<engine::Rigidbody> _rb;
  float _speed = 15;
  float _rotateSpeed = 95;
  float _maxDistancePredict = 100;
  float _minDistancePredict = 5;
  float _maxTimePrediction = 5;
  engine::Vec3 _standardPrediction{0, 0, 0};
  engine::Vec3 _deviatedPrediction{0, 0, 0};
  float _deviationAmount = 50;
  float _deviationSpeed = 2;
  float maxLifetime = 10;

  void ShootTo(game::Team shooterTeam, engine::Transform* spawnPoint, Unit* unit) override;
  void OnImpact(Unit* unit) override;
  void PredictMovement(float leadTimePercentage);
  void AddDeviation(float leadTimePercentage);
  void RotateRocket();
  // One homing step: velocity along the nose, then the turn towards the weaving aim point.
  void Steer();
  bool IsIdle() const override;
  void Rearm() override;

  void OnCreate() override;
  void OnFixedUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  float age = 0;
};

}  // namespace game
