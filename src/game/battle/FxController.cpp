#include "game/battle/FxController.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/ParticleEffect.h"
#include "game/battle/Unit.h"

namespace game {

void FxController::Make(const engine::Prefab* fx, const engine::Vec3& position) {
  if (!fx) return;
  for (size_t i = 0; i < made.size(); ++i) {
    engine::ParticleEffect* p = made[i].effect.Get();
    if (!p || p->IsDestroyed()) {
      made[i] = made.back();
      made.pop_back();
      --i;
      continue;
    }
    if (made[i].prefab != fx || p->isPlaying()) continue;
    engine::GameObject* g = p->gameObject();
    g->transform()->SetPosition(position);
    g->SetActive(true);
    p->Play();
    return;
  }
  engine::GameObject* g = engine::Instantiate(*fx);
  g->transform()->SetPosition(position);
  g->SetActive(true);
  if (auto* p = g->GetComponent<engine::ParticleEffect>()) {
    p->Play();
    if (made.capacity() == made.size()) made.reserve(made.size() * 2 + 8);
    made.push_back({fx, engine::Handle<engine::ParticleEffect>(p)});
  }
}

void FxController::MakeHealth(const engine::Vec3& position) { Make(healthFx, position); }

void FxController::MakeCoin(const engine::Vec3& position) {
  ++coinCount;
  Make(coinFx, position);
}

void FxController::MakeFreeze(Unit* unit) {
  if (!iceCrytal || !unit) return;
  engine::GameObject* g = engine::Instantiate(*iceCrytal, unit->transform());
  g->transform()->SetLocalPosition({0, 0, 0});
}

}  // namespace game
