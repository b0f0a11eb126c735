#include "game/skills/IceCrytal.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"

namespace game {
namespace {
// The shards fall for this long before the broken crystal is hidden.
constexpr float kFallTime = 0.6f;
}  // namespace

void IceCrytal::OnCreate() {
  rests.clear();
  for (auto& h : iceElements) {
    engine::Rigidbody* rb = h.Get();
    engine::Transform* t = rb ? rb->transform() : nullptr;
    rests.push_back(t ? Rest{t->localPosition(), t->localRotation()} : Rest{{0, 0, 0}, {1, 0, 0, 0}});
    if (rb) rb->SetIsKinematic(true);
  }
  if (engine::Transform* m = iceModel.Get()) m->gameObject()->SetActive(false);
}

void IceCrytal::OnStart() {
  begun = true;
  StartRoutine(IE_Show());
}

void IceCrytal::Restart() {
  StopAllRoutines();
  if (engine::Transform* m = iceModel.Get()) engine::Tween::Kill(m->gameObject());
  isbreaked = false;
  if (IsLive() && begun) StartRoutine(IE_Show());  // before its first frame, OnStart starts it
}

engine::Routine IceCrytal::IE_Show() {
  for (size_t i = 0; i < iceElements.size() && i < rests.size(); ++i) {
    engine::Rigidbody* rb = iceElements[i].Get();
    if (!rb) continue;
    rb->SetIsKinematic(true);
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity({0, 0, 0});
    rb->transform()->SetLocalPosition(rests[i].position);
    rb->transform()->SetLocalRotation(rests[i].rotation);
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
  if (isbreaked) return;
  isbreaked = true;
  if (engine::ParticleEffect* fx = breakFx.Get()) fx->Play();
  engine::Transform* model = iceModel.Get();
  if (!model) return;
  // The shards tumble apart, then the broken crystal is gone.
  const engine::Vec3 centre = transform()->position() + engine::Vec3{0, 0.9f, 0};
  for (auto& h : iceElements) {
    engine::Rigidbody* rb = h.Get();
    if (!rb) continue;
    rb->SetIsKinematic(false);
    engine::Vec3 out = rb->transform()->position() - centre;
    out.y = 0;
    if (glm::dot(out, out) < 1e-6f) out = {engine::Random::Range(-1.0f, 1.0f), 0, engine::Random::Range(-1.0f, 1.0f)};
    rb->SetVelocity(glm::normalize(out) * engine::Random::Range(2.0f, 3.5f) + engine::Vec3{0, engine::Random::Range(1.5f, 3.0f), 0});
    rb->SetAngularVelocity(engine::Random::insideUnitSphere() * engine::Random::Range(4.0f, 8.0f));
  }
  engine::Handle<engine::GameObject> hidden(model->gameObject());
  engine::Tween::DelayedCall(kFallTime, [hidden] {
    if (engine::GameObject* g = hidden.Get()) g->SetActive(false);
  }, false).SetTarget(model->gameObject());
}

}  // namespace game
