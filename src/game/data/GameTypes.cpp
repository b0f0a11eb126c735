/*
 * Converts the shared enums to names and back, and checks numbers before they become enum values.
 * ParseAnimal compares against the output of ToString, so changing an animal's name there also
 * changes which names are accepted.
 */
#include "game/data/GameTypes.h"

namespace game {

const char* ToString(AnimalType type) {
  switch (type) {
    case AnimalType::Crab: return "Crab";
    case AnimalType::Shark: return "Shark";
    case AnimalType::LightingFish: return "LightingFish";
    case AnimalType::Squid: return "Squid";
    case AnimalType::Whale: return "Whale";
  }
  // Reached only by a value cast from a number that no enumerator has.
  return "?";
}

const char* ToString(RankType rank) {
  switch (rank) {
    case RankType::Common: return "Common";
    case RankType::UnCommon: return "UnCommon";
    case RankType::Rare: return "Rare";
    case RankType::Epic: return "Epic";
    case RankType::Legendary: return "Legendary";
  }
  return "?";
}

const char* ToString(SkillType skill) {
  switch (skill) {
    case SkillType::LavaRain: return "LavaRain";
    case SkillType::Freeze: return "Freeze";
    case SkillType::Health: return "Health";
    case SkillType::Octopus: return "Octopus";
  }
  return "?";
}

std::optional<AnimalType> ParseAnimal(std::string_view name) {
  for (AnimalType a : kAllAnimals)
    if (name == ToString(a)) return a;
  return std::nullopt;
}

// The upper limit is Whale's number and must grow with the enum.
std::optional<AnimalType> AnimalFromInt(int value) {
  if (value < 0 || value > 4) return std::nullopt;
  return static_cast<AnimalType>(value);
}

// Ranks start at 1, so 0 gives nothing here although it is a valid animal.
std::optional<RankType> RankFromInt(int value) {
  if (value < 1 || value > 5) return std::nullopt;
  return static_cast<RankType>(value);
}

}  // namespace game
