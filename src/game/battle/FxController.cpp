#include "game/battle/FxController.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/ParticleEffect.h"
#include "game/battle/Unit.h"

namespace game {

void FxController::Make(const engine::Prefab* fx, const engine::Vec3& position) {
  if (!fx) return;
  engine::GameObject* g = engine::Instantiate(*fx);
  g->transform()->SetPosition(position);
  g->SetActive(true);
  if (auto* p = g->GetComponent<engine::ParticleEffect>()) p->Play();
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
