#include "game/skills/Bomb.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleEffect.h"
#include "game/battle/Unit.h"

#include <array>

namespace game {

void Bomb::OnCreate() {
  if (engine::ParticleEffect* p = ps.Get()) p->Stop(true);
}

void Bomb::Active() {
  std::array<engine::Collider*, 64> hits{};
  const engine::Vec3 at = transform()->position();
  int n = engine::Physics::OverlapSphere(at, radius, hits.data(), static_cast<int>(hits.size()), unitLayer);
  for (int i = 0; i < n; ++i) {
    engine::Collider* c = hits[static_cast<size_t>(i)];
    if (!c) continue;
    // A unit's collider sits on its root; anything else that takes hits would implement IDamagable too.
    if (auto* unit = c->gameObject()->GetComponent<Unit>()) static_cast<IDamagable*>(unit)->TakeBomb(at, damage);
  }
  if (engine::ParticleEffect* p = ps.Get()) p->Play();
}

}  // namespace game
