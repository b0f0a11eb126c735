/*
 * Places battle effects and reuses earlier ones where it can. Heal and coin requests go through
 * Make, which searches the list of effects it has made before instantiating, while MakeFreeze
 * looks for a crystal among the unit's own children. The list holds handles, so effects destroyed
 * elsewhere are noticed and dropped during the search.
 */
#include "game/battle/FxController.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/ParticleEffect.h"
#include "game/battle/Unit.h"
#include "game/skills/IceCrytal.h"

namespace game {

void FxController::Make(const engine::Prefab* fx, const engine::Vec3& position) {
  if (!fx) return;
  for (size_t i = 0; i < made.size(); ++i) {
    engine::ParticleEffect* p = made[i].effect.Get();
    if (!p || p->IsDestroyed()) {
      // Order does not matter, so the last entry fills the gap. The --i makes the loop look at
      // this index again; at 0 the unsigned wrap is undone by ++i.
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
  for (engine::Transform* child : unit->transform()->children()) {
    IceCrytal* crystal = child->gameObject()->GetComponent<IceCrytal>();
    // The crystal held in unit->ice is passed over, so a unit with no other crystal gets a new
    // one.
    if (!crystal || crystal == unit->ice.Get() || crystal->IsDestroyed()) continue;
    crystal->SetDuration(freezeDuration);
    crystal->Restart();
    return;
  }
  engine::GameObject* g = engine::Instantiate(*iceCrytal, unit->transform());
  if (auto* crystal = g->GetComponent<IceCrytal>()) crystal->SetDuration(freezeDuration);
  g->transform()->SetLocalPosition({0, 0, 0});
}

}  // namespace game
