/*
 * Puts an animal model in a cage, shows either a help emoji or an unlock level, and bursts the
 * cage open. Init creates the model, SetupInGame picks the sign, and Break throws the ribs, tells
 * listeners and releases the animal. The model is held by a handle, so the other methods skip it
 * when there is none.
 */
#include "game/battle/Cage.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "game/foundation/GameUtil.h"
#include "game/foundation/Layers.h"
#include "game/merge/HeroCreator.h"

#include <exception>

namespace game {

void Cage::OnCreate() {
  if (engine::GameObject* g = emojiHelp.Get()) g->SetActive(false);
  if (engine::GameObject* g = levelUnlock.Get()) g->SetActive(false);
}

void Cage::OnDisable() {
  // After Break the model has no parent, so hiding the cage would not hide it by itself.
  if (engine::Transform* m = model.Get()) m->gameObject()->SetActive(false);
}

void Cage::Init(AnimalType type, bool isUI) {
  try {
    engine::Transform* m = HeroCreator::CreateAnimal(type, holder ? holder.Get() : transform(), true);
    model = m;
    if (isUI && m) foundation::GameUtil::SetLayer(m->gameObject(), foundation::Layers::UI);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Cage: ") + e.what());
  }
}

void Cage::SetupInGame(bool unlock, int unlockLevel) {
  if (engine::GameObject* g = emojiHelp.Get()) g->SetActive(unlock);
  if (engine::GameObject* g = levelUnlock.Get()) g->SetActive(!unlock);
  if (engine::TextMesh* t = unlockLevelText.Get()) t->text = "lv." + std::to_string(unlockLevel);
}

void Cage::Break() {
  engine::Vec3 centre = transform()->position();
  for (auto& h : ribs) {
    engine::Rigidbody* rib = h.Get();
    if (!rib) continue;
    // A kinematic body ignores forces, so this comes before the impulse.
    rib->SetIsKinematic(false);
    rib->AddExplosionForce(engine::Random::Range(6.0f, 10.0f), centre, 10, 0, engine::ForceMode::Impulse);
    rib->SetAngularVelocity(engine::Random::insideUnitSphere() * engine::Random::Range(5.0f, 10.0f));
  }
  OnBreak.Raise();
  if (engine::Transform* m = model.Get()) m->SetParent(nullptr, true);
  // The animal is detached by now, so the shake does not move it.
  engine::Tween::ShakePosition(transform(), 1.2f, 0.5f, 6, 90, false, true);
}

}  // namespace game
