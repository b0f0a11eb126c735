#pragma once
// The shared base model shows one animal's body, hands and legs; HeroBase switches the part meshes.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "game/data/DataManager.h"
#include "game/merge/HeroType.h"

#include <optional>
#include <vector>

namespace game {

class UIBattleHeroItem;

// One part mesh of the base model.
class BodyPartComponent : public engine::Behaviour {
 public:
  AnimalType Animal = AnimalType::Crab;
  BodyPart Part = BodyPart::Body;
};

class HeroBase : public engine::Behaviour {
 public:
  std::vector<engine::Handle<BodyPartComponent>> bodyPartComponents;
  std::vector<engine::Handle<BodyPartComponent>> bodies;
  std::vector<engine::Handle<BodyPartComponent>> hands;
  std::vector<engine::Handle<BodyPartComponent>> legs;
  engine::Handle<HeroBase> icebase;

  // Shows the parts of the pick's body, hand and leg animals only.
  void Init(const BodyPick& bodyPick);
  // A random preview of a triple.
  void Setup(AnimalType type1, AnimalType type2, AnimalType type3);
  // Collects every part below this model, inactive ones included, in scene order (appends).
  void Bake();
};

// On the root of every hero model.
class Hero : public engine::Behaviour {
 public:
  std::optional<HeroType> Type;
  engine::Handle<engine::Transform> UIHeroHolder;
  engine::Handle<game::UIBattleHeroItem> UIBattleHeroItem;
  bool Jumping = false;
  void SetHero(const HeroType& type) { Type = type; }
};

// Enables or disables the first animation player in the model or its children (inactive ones included).
void SetAnimatorEnabled(engine::GameObject* model, bool enabled);

}  // namespace game
