/*
 * Creates hero records with randomly drawn stats and instantiates the models that go with them.
 * Both CreateHeroData forms take damage and health from the ranges of the hero's rank; the one for
 * merged heroes builds a Common hero first and then raises it. The model functions build a prefab
 * path from a name and throw a runtime_error when nothing is registered there, so callers never
 * receive null from them.
 */
#include "game/merge/HeroCreator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "game/data/DataManager.h"
#include "game/merge/HeroBase.h"

#include <stdexcept>

namespace game {

int HeroCreator::GetDamageFormType(RankType rank) {
  const HeroRankData& d = DataManager::Instance()->GetHeroRankData(rank);
  return engine::Random::Range(d.AtkMin, d.AtkMax);
}

int HeroCreator::GetHPFromType(RankType rank) {
  const HeroRankData& d = DataManager::Instance()->GetHeroRankData(rank);
  return engine::Random::Range(d.HpMin, d.HpMax);
}

HeroType HeroCreator::CreateHeroData(AnimalType type1, AnimalType type2, AnimalType type3) {
  HeroType hero(type1, type2, type3);
  hero.RankType = RankType::Common;
  hero.Damage = GetDamageFormType(RankType::Common);
  hero.Hp = GetHPFromType(RankType::Common);
  return hero;
}

HeroType HeroCreator::CreateHeroData(HeroType& hero1, const HeroType& hero2, const HeroType& hero3) {
  // Each parent passes on one of its three animals at random, so a parent with a repeated animal
  // favours it: two of a kind come through 2 times in 3.
  AnimalType a = hero1.GetRandomAnimalType();
  AnimalType b = hero2.GetRandomAnimalType();
  AnimalType c = hero3.GetRandomAnimalType();
  HeroType hero = CreateHeroData(a, b, c);
  RankType rank;
  // Only hero1's rank is read, so the caller must pass three heroes of one rank. Legendary is
  // handled apart because the step below would go past it; hero1 is not const because its level
  // counter goes up here.
  if (hero1.RankType == RankType::Legendary) {
    rank = RankType::Legendary;
    hero1.lengedaryLevel += 1;
  } else {
    rank = static_cast<RankType>(static_cast<int>(hero1.RankType) + 1);
  }
  hero.RankType = rank;
  // Drawn again because the values so far come from the Common ranges.
  hero.Damage = GetDamageFormType(rank);
  hero.Hp = GetHPFromType(rank);
  return hero;
}

engine::Transform* HeroCreator::CreateAnimal(AnimalType type, engine::Transform* parent, bool enableAnimator) {
  std::string path = std::string("MergeItems/") + ToString(type);
  const engine::Prefab* prefab = engine::Resources::LoadPrefab(path);
  if (!prefab) throw std::runtime_error("missing model " + path);
  engine::GameObject* model = engine::Instantiate(*prefab, parent);
  // Clears any offset stored in the prefab, so the parent alone decides where the animal stands
  // and faces.
  model->transform()->SetLocalPosition({0, 0, 0});
  model->transform()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  SetAnimatorEnabled(model, enableAnimator);
  return model->transform();
}

engine::Transform* HeroCreator::CreateUIHero(const HeroType& hero) {
  const BodyPick& pick = DataManager::Instance()->GetBodyPick(hero);
  std::string modelName = pick.FromBase() ? "BaseHero" : pick.ID;
  engine::Log::Info(modelName);
  std::string path = "HeroUIItems/" + modelName;
  const engine::Prefab* prefab = engine::Resources::LoadPrefab(path);
  if (!prefab) throw std::runtime_error("missing model " + path);
  engine::GameObject* model = engine::Instantiate(*prefab);
  if (auto* h = model->GetComponent<Hero>()) h->SetHero(hero);
  // The base model carries the parts of many animals and needs the pick to choose among them; a
  // dedicated model is used as it is. Both lookups search the root object only, so the components
  // must sit there.
  if (pick.FromBase()) {
    if (auto* base = model->GetComponent<HeroBase>()) base->Init(pick);
  }
  return model->transform();
}

}  // namespace game
