#pragma once
// Makes new hero records (from three animals, or from three heroes of one rank) and their models.
#include "game/data/GameTypes.h"
#include "game/merge/HeroType.h"

namespace engine {
class Transform;
}

namespace game {

class Hero;

class HeroCreator {
 public:
  static HeroType CreateHeroData(AnimalType type1, AnimalType type2, AnimalType type3);
  static HeroType CreateHeroData(HeroType& hero1, const HeroType& hero2, const HeroType& hero3);
  static int GetDamageFormType(RankType rank);
  static int GetHPFromType(RankType rank);

  // Models, from the registered prefabs: "MergeItems/<animal>", "HeroUIItems/<model>", "Heros/<model>".
  static engine::Transform* CreateAnimal(AnimalType type, engine::Transform* parent, bool enableAnimator);
  static engine::Transform* CreateUIHero(const HeroType& hero);
  static Hero* Create(const HeroType& heroType);
};

}  // namespace game
