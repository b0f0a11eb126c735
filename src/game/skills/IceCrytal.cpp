/*
 * Holds a crystal whole for a set time, then throws its shards apart with hand-computed motion.
 * OnCreate records each shard's rest pose and hides the model; the show routine restores those
 * poses, shows the model, waits and calls Break. Break only gives the shards a velocity and a
 * spin, and OnUpdate moves them until fallLeft runs out and the model is hidden again. Restart
 * rewinds that cycle, so one crystal can be used many times.
 */
#include "game/skills/IceCrytal.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/ParticleEffect.h"

#include <algorithm>

namespace game {
namespace {
constexpr float kFallTime = 0.7f;   // the shards fall this long before the broken crystal is hidden
constexpr float kGravity = 14;
constexpr float kFloorY = 0.05f;    // the sea floor, in world height
}  // namespace

void IceCrytal::OnCreate() {
  shards.assign(iceElements.size(), Shard{});
  for (size_t i = 0; i < iceElements.size(); ++i)
    if (engine::Transform* t = iceElements[i].Get()) {
      shards[i].restPosition = t->localPosition();
      shards[i].restRotation = t->localRotation();
    }
  if (engine::Transform* m = iceModel.Get()) m->gameObject()->SetActive(false);
}

void IceCrytal::OnStart() {
  begun = true;
  StartRoutine(IE_Show());
}

void IceCrytal::Restart() {
  // The old routine must go first: its pending wait would otherwise end during the new freeze and
  // break the fresh crystal too early.
  StopAllRoutines();
  isbreaked = false;
  // Ends a fall still in progress, so OnUpdate neither moves the restored shards nor hides the
  // model.
  fallLeft = 0;
  if (IsLive() && begun) StartRoutine(IE_Show());  // before its first frame, OnStart starts it
}

engine::Routine IceCrytal::IE_Show() {
  for (size_t i = 0; i < iceElements.size() && i < shards.size(); ++i)
    if (engine::Transform* t = iceElements[i].Get()) {
      t->SetLocalPosition(shards[i].restPosition);
      t->SetLocalRotation(shards[i].restRotation);
    }
  if (engine::Transform* m = iceModel.Get()) m->gameObject()->SetActive(true);
  co_await engine::Wait::NextFrame();
  co_await engine::Wait::Seconds(duration);
  Break();
}

bool IceCrytal::IsShown() const {
  engine::Transform* m = iceModel.Get();
  return !isbreaked && m && m->gameObject()->activeSelf();
}

void IceCrytal::Break() {
  // A second call during the fall would launch the shards again and restart the fall time.
  if (isbreaked) return;
  isbreaked = true;
  if (engine::ParticleEffect* fx = breakFx.Get()) fx->Play();
  if (!iceModel) return;
  // Each shard flies out from the middle and up a little, spinning.
  const engine::Vec3 centre = transform()->position() + engine::Vec3{0, 0.9f, 0};
  for (size_t i = 0; i < iceElements.size() && i < shards.size(); ++i) {
    engine::Transform* t = iceElements[i].Get();
    if (!t) continue;
    engine::Vec3 out = t->position() - centre;
    out.y = 0;
    // A shard straight above or below the middle has no sideways direction, and normalizing a zero
    // vector gives NaN. It gets a random direction, or plain x if the draw is also near zero.
    if (glm::dot(out, out) < 1e-6f) out = {engine::Random::Range(-1.0f, 1.0f), 0, engine::Random::Range(-1.0f, 1.0f)};
    if (glm::dot(out, out) < 1e-6f) out = {1, 0, 0};
    shards[i].velocity = glm::normalize(out) * engine::Random::Range(2.0f, 3.5f) + engine::Vec3{0, engine::Random::Range(1.5f, 3.0f), 0};
    shards[i].spin = engine::Random::insideUnitSphere() * engine::Random::Range(300.0f, 600.0f);
  }
  fallLeft = kFallTime;
}

void IceCrytal::OnUpdate() {
  if (fallLeft <= 0) return;
  const float dt = engine::Time::deltaTime();
  fallLeft -= dt;
  for (size_t i = 0; i < iceElements.size() && i < shards.size(); ++i) {
    engine::Transform* t = iceElements[i].Get();
    if (!t) continue;
    Shard& s = shards[i];
    s.velocity.y -= kGravity * dt;
    engine::Vec3 p = t->position() + s.velocity * dt;
    if (p.y < kFloorY) {  // a short bounce on the floor, losing most of its speed
      p.y = kFloorY;
      // A shard landing at 5 units a second leaves the floor at 1.5 and keeps half its sideways
      // speed.
      s.velocity = {s.velocity.x * 0.5f, -s.velocity.y * 0.3f, s.velocity.z * 0.5f};
      s.spin *= 0.5f;
    }
    t->SetPosition(p);
    t->SetLocalRotation(t->localRotation() * engine::math::Euler(s.spin * dt));
  }
  if (fallLeft <= 0)
    if (engine::Transform* m = iceModel.Get()) m->gameObject()->SetActive(false);
}

}  // namespace game
