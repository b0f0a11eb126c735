// HeroCreator::Create: a hero's battle unit (declared with the hero creator in game/merge).
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ai/BehaviorTree.h"
#include "game/battle/AI.h"
#include "game/battle/UnitTree.h"
#include "game/data/DataManager.h"
#include "game/merge/HeroBase.h"
#include "game/merge/HeroCreator.h"

#include <stdexcept>

namespace game {
namespace {
// A hero whose body pick fights from afar gets the ranged reach and shoots bullets.
constexpr float kRangedHeroAttackRadius = 8;
}  // namespace

// Builds the unit on a prefab chosen by the body pick: the shared BaseHero, or a model named by
// the pick's ID. The caller gets the Hero component of the new scene object; a missing model or
// component throws instead of returning null.
Hero* HeroCreator::Create(const HeroType& heroType) {
  const BodyPick& pick = DataManager::Instance()->GetBodyPick(heroType);
  std::string modelName = pick.FromBase() ? "BaseHero" : pick.ID;
  engine::Log::Infof("Create Hero For Battle :  {} From Base: +  {}", pick.ID, pick.FromBase() ? "True" : "False");
  std::string path = "Heros/" + modelName;
  const engine::Prefab* prefab = engine::Resources::LoadPrefab(path);
  if (!prefab) throw std::runtime_error("missing model " + path);
  engine::GameObject* model = engine::Instantiate(*prefab);
  Hero* hero = model->GetComponent<Hero>();
  Unit* unit = model->GetComponent<Unit>();
  // Both components are needed below, so a model lacking either is destroyed before the throw and
  // does not stay in the scene.
  if (!hero || !unit) {
    engine::Destroy(model);
    throw std::runtime_error("the model " + path + " has no hero or unit");
  }
  // Only the shared model is initialised from the pick; a hero with its own model uses it as
  // loaded.
  if (pick.FromBase())
    if (HeroBase* base = model->GetComponentInChildren<HeroBase>(true)) base->Init(pick);
  if (pick.IsRange) {
    unit->AttackRadius = kRangedHeroAttackRadius;
    // A unit that is not an AI gets no template, and one already set on the prefab wins over this
    // default.
    if (AI* ai = dynamic_cast<AI*>(unit); ai && !ai->bulletTemplate) ai->bulletTemplate = engine::Resources::LoadPrefab("Bullets/Bullet");
    if (auto* tree = model->GetComponent<engine::BehaviorTree>()) tree->SetTree(BuildUnitTree(true));
  }
  unit->SetupProps(heroType.Hp, heroType.Damage);
  unit->Rank = heroType.RankType;
  engine::Log::Info(std::string("RANK: ") + ToString(heroType.RankType));
  return hero;
}

}  // namespace game
