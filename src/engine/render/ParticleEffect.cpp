#include "engine/render/ParticleEffect.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"


namespace engine {

void ParticleEffect::OnEnable() {
  if (settings.playOnEnable) Play();
}

void ParticleEffect::OnDisable() { Stop(true); }

void ParticleEffect::Play() {
  emitting_ = true;
  playTime_ = 0;
  emitCarry_ = 0;
  size_t cap = static_cast<size_t>(settings.burst + settings.rate * settings.lifetime + 8);
  if (particles_.capacity() < cap) particles_.reserve(cap);
  if (settings.burst > 0 && IsLive()) Emit(settings.burst);
}

void ParticleEffect::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

bool ParticleEffect::isPlaying() const { return emitting_ || !particles_.empty(); }

void ParticleEffect::Emit(int count) {
  Vec3 origin = transform()->position();
  for (int i = 0; i < count; ++i) {
    if (particles_.size() >= particles_.capacity()) break;  // fixed pool: never grows while playing
    Vec3 dir = Random::insideUnitSphere() * settings.spread + Vec3(0, 1, 0) * (1 - settings.spread);
    if (glm::dot(dir, dir) < 1e-6f) dir = {0, 1, 0};
    particles_.push_back({origin, glm::normalize(dir) * settings.speed, 0, settings.lifetime});
  }
}

void ParticleEffect::OnUpdate() {
  const float dt = Time::deltaTime();
  // One pass: age (and, when drawn, move) each particle and close up over the ones that died, keeping
  // the order. Headless runs draw nothing, so there the particles only age: their count is what tells
  // whether the effect still plays.
  Particle* const first = particles_.data();
  Particle* const last = first + particles_.size();
  Particle* out = first;
  if (Engine::Options().headless) {
    for (Particle* p = first; p != last; ++p) {
      p->age += dt;
      if (p->age >= p->lifetime) continue;
      if (out != p) *out = *p;
      ++out;
    }
  } else {
    const float fall = settings.gravity * dt;
    for (Particle* p = first; p != last; ++p) {
      p->age += dt;
      p->velocity.y -= fall;
      p->position += p->velocity * dt;
      if (p->age >= p->lifetime) continue;
      if (out != p) *out = *p;
      ++out;
    }
  }
  particles_.resize(static_cast<size_t>(out - first));
  if (!emitting_) return;
  playTime_ += dt;
  emitCarry_ += settings.rate * dt;
  int n = static_cast<int>(emitCarry_);
  emitCarry_ -= n;
  if (n > 0) Emit(n);
  if (!settings.loop && playTime_ >= settings.duration) emitting_ = false;
}

}  // namespace engine
