#pragma once
// One hero's record: three sorted animals, a rank, attack and health, and an identifier.
#include "game/data/GameTypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class HeroType {
 public:
  int Damage = 0;
  int Hp = 0;
  game::RankType RankType = static_cast<game::RankType>(0);
  std::string ID;
  int lengedaryLevel = 0;
  std::vector<AnimalType> types;

  // Sorts the animals and builds the identifier: the three animal names, the rank at this moment
  // (always 0) and a random number below 1000.
  HeroType(AnimalType type1, AnimalType type2, AnimalType type3);

  AnimalType Type1() const { return types[0]; }
  AnimalType Type2() const { return types[1]; }
  AnimalType Type3() const { return types[2]; }
  game::RankType Rank() const { return RankType; }

  bool Equals(const HeroType& other) const;
  bool EqualsWithRank(const HeroType& other) const;
  AnimalType GetRandomAnimalType() const;
  std::string ToString() const;
  // Defence share of the body pick's kind plus damage plus health; computed on every read.
  int Power() const;

  // Identifiers already in use (the player's heroes). A new identifier that collides is drawn again.
  static inline std::function<bool(std::string_view)> IdInUse;
};

}  // namespace game
