#include "game/merge/HeroType.h"

#include "engine/Math.h"
#include "engine/Random.h"
#include "game/data/BattleConfig.h"
#include "game/data/DataManager.h"

#include <algorithm>

namespace game {

HeroType::HeroType(AnimalType type1, AnimalType type2, AnimalType type3) : types{type1, type2, type3} {
  std::sort(types.begin(), types.end());
  const std::string prefix = std::string(game::ToString(types[0])) + game::ToString(types[1]) +
                             game::ToString(types[2]) + std::to_string(static_cast<int>(RankType));
  // A collision with an owned hero would make removing by identifier hit the wrong hero: draw again,
  // and after a few unlucky draws walk on from the last number to the next free one.
  int number = engine::Random::Range(0, 1000);
  ID = prefix + std::to_string(number);
  if (!IdInUse) return;
  for (int attempt = 0; attempt < 20 && IdInUse(ID); ++attempt) {
    number = engine::Random::Range(0, 1000);
    ID = prefix + std::to_string(number);
  }
  for (int step = 1; step < 1000 && IdInUse(ID); ++step) ID = prefix + std::to_string((number + step) % 1000);
}

bool HeroType::Equals(const HeroType& o) const {
  return Type1() == o.Type1() && Type2() == o.Type2() && Type3() == o.Type3();
}

bool HeroType::EqualsWithRank(const HeroType& o) const { return RankType == o.RankType && Equals(o); }

AnimalType HeroType::GetRandomAnimalType() const {
  return types[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(types.size())))];
}

std::string HeroType::ToString() const {
  return std::string(game::ToString(Type1())) + "+" + game::ToString(Type2()) + "+" + game::ToString(Type3()) +
         ":  damage: " + std::to_string(Damage) + "  hp: " + std::to_string(Hp) + " " + game::ToString(RankType);
}

int HeroType::Power() const {
  const BodyPick& pick = DataManager::Instance()->GetBodyPick(*this);
  const NewBattleConfig& c = BattleConfig::Instance()->newBattleConfig;
  float def = pick.IsRange ? c.RangeDef : c.MeleeDef;
  // Summed wide: a stored hero may hold any int, and the figure saturates instead of wrapping.
  long long sum = static_cast<long long>(engine::math::RoundToInt(static_cast<double>(def) * static_cast<double>(c.Factory))) +
                  Damage + Hp;
  return engine::math::SaturateToInt(sum);
}

}  // namespace game
