#include "game/battle/IBullet.h"

#include "game/battle/MissileSteering.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "game/battle/Map.h"
#include "game/battle/Unit.h"
#include "game/foundation/Layers.h"
#include "game/skills/LavaRain.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
// Where spent pooled bullets wait: far below the field, each on its own spot of a grid so the
// broadphase does not see them all overlapping.
constexpr engine::Vec3 kRestOrigin{0, -1000, 0};
constexpr int kRestRow = 100;
int nextRestSpot = 0;
}  // namespace

void IBullet::PlayDetached(engine::ParticleEffect* fx) {
  if (!fx) return;
  fx->gameObject()->SetActive(true);
  fx->transform()->SetParent(nullptr, true);
  fx->Play();
}

// --- Bullet ---

void Bullet::OnCreate() { Rib = GetComponent<engine::Rigidbody>(); }

void Bullet::ShootTo(game::Team shooterTeam, engine::Transform* spawnPoint, Unit* unit) {
  engine::Vec3 from = spawnPoint->position();
  ShootToByDirection(shooterTeam, from, unit->Position() - from, 20);
}

void Bullet::ShootToByDirection(game::Team shooterTeam, const engine::Vec3& spawnPosition, const engine::Vec3& direction,
                                float speed) {
  team = shooterTeam;
  engine::Vec3 dir = glm::dot(direction, direction) > 1e-8f ? glm::normalize(direction) : engine::math::Forward;
  transform()->SetPositionAndRotation(spawnPosition, engine::math::LookRotation(dir));
  if (engine::Rigidbody* rb = Rib.Get()) rb->SetVelocity(dir * speed);
  PlayDetached(muzzleFx.Get());
}

void Bullet::OnImpact(Unit* unit) {
  engine::Vec3 velocity = Rib ? Rib->velocity() : engine::Vec3{0, 0, 0};
  unit->TakeProjectileHit(this, transform()->position(), velocity);
  ClearBullet();
}

void Bullet::ClearBullet() {
  if (cleared) return;
  cleared = true;
  if (engine::ParticleEffect* fx = impactFx.Get()) {
    fx->transform()->SetPosition(transform()->position());
    PlayDetached(fx);
  }
  if (!pooled) {
    engine::Destroy(gameObject());
    return;
  }
  // Set aside out of the field, still and alive: switching it off and on would rebuild its body.
  if (engine::Rigidbody* rb = Rib.Get()) rb->SetVelocity({0, 0, 0});
  if (restSpot < 0) restSpot = nextRestSpot++ % (kRestRow * kRestRow);
  transform()->SetPosition(kRestOrigin + engine::Vec3{static_cast<float>(restSpot % kRestRow), 0,
                                                      static_cast<float>(restSpot / kRestRow)});
  restingSince = engine::Time::fixedTime();
}

// Ready only once physics has stepped with it at rest, so the touch that spent it has ended and a
// new shot at the same unit starts a new touch.
bool Bullet::IsIdle() const {
  return cleared && engine::Time::fixedTime() - restingSince > 1.5 * engine::Time::fixedDeltaTime();
}

void Bullet::Rearm() {
  age = 0;
  cleared = false;
}

void Bullet::OnUpdate() {
  if (cleared) return;
  age += engine::Time::deltaTime();
  if (age > maxLifetime) ClearBullet();
}

void Bullet::OnTriggerEnter(engine::Collider* other) {
  if (cleared || !other) return;
  Unit* unit = other->gameObject()->GetComponent<Unit>();
  if (unit && unit->Team != team) {
    OnImpact(unit);
  } else if (other->gameObject()->layer() == foundation::Layers::GROUND) {
    ClearBullet();
  }
  if (IsRainSkill)
    if (Map* map = Map::Instance())
      if (LavaRain* rain = map->LavaRain.Get()) rain->RainShake(this);
}

// --- Missile ---

void Missile::OnCreate() {
  if (!_rb) _rb = GetComponent<engine::Rigidbody>();
}

bool Missile::IsIdle() const { return !gameObject()->activeSelf(); }

void Missile::Rearm() {
  age = 0;
  target.Reset();
  gameObject()->SetActive(true);
  if (engine::Rigidbody* rb = _rb.Get()) rb->SetVelocity({0, 0, 0});
}

void Missile::ShootTo(game::Team shooterTeam, engine::Transform* spawnPoint, Unit* unit) {
  engine::Vec3 from = spawnPoint->position();
  engine::Vec3 dir = unit->Position() - from + engine::Vec3{0, 2, 0};
  dir = glm::dot(dir, dir) > 1e-8f ? glm::normalize(dir) : engine::math::Forward;
  transform()->SetPositionAndRotation(from, engine::math::LookRotation(dir));
  team = shooterTeam;
  target = unit->transform();
}

void Missile::OnImpact(Unit* unit) {
  engine::Vec3 velocity = _rb ? _rb->velocity() : engine::Vec3{0, 0, 0};
  unit->TakeProjectileHit(this, transform()->position(), velocity);
  if (engine::ParticleEffect* fx = impactFx.Get()) PlayDetached(fx);
  gameObject()->SetActive(false);
}

void Missile::PredictMovement(float leadTimePercentage) {
  (void)leadTimePercentage;  // a unit's velocity counts as zero: the prediction is its position
  if (engine::Transform* t = target.Get()) _standardPrediction = t->position();
}

void Missile::AddDeviation(float leadTimePercentage) {
  _deviatedPrediction = DeviatedPrediction(*transform(), _standardPrediction, _deviationSpeed, _deviationAmount, leadTimePercentage);
}

void Missile::RotateRocket() { TurnTowards(*transform(), _deviatedPrediction, _rotateSpeed); }

void Missile::Steer() {
  engine::Transform* t = target.Get();
  if (!t) return;
  if (engine::Rigidbody* rb = _rb.Get()) rb->SetVelocity(transform()->forward() * _speed);
  float distance = glm::distance(transform()->position(), t->position() + engine::Vec3{0, 1, 0});
  float lead = engine::math::InverseLerp(_minDistancePredict, _maxDistancePredict, distance);
  PredictMovement(lead);
  AddDeviation(lead);
  RotateRocket();
}

void Missile::OnFixedUpdate() {
  age += engine::Time::deltaTime();
  // A missile whose target died before the hit would circle for the rest of the battle.
  if (age > maxLifetime) {
    gameObject()->SetActive(false);
    return;
  }
  Steer();
}

void Missile::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  Unit* unit = other->gameObject()->GetComponent<Unit>();
  if (unit && unit->Team != team) OnImpact(unit);
}

}  // namespace game
