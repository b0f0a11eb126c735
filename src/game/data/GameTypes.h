/*
 * Defines enums with fixed numbers, lists of all animals and ranks for loops, and conversions to
 * and from names. Configuration files may give animals and ranks as numbers, so renumbering would
 * change what existing files mean.
 */
#pragma once
// The small enums every part of the game shares, with the names used in identifiers, logs and asset paths.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The numeric order also matters: body picks list their three animals in ascending order of these
// values.
enum class AnimalType : int { Crab = 0, Shark = 1, LightingFish = 2, Squid = 3, Whale = 4 };
enum class RankType : int { Common = 1, UnCommon = 2, Rare = 3, Epic = 4, Legendary = 5 };
enum class Team : int { Player = 0, Enemy = 1, None = 2 };
enum class GameplayStateKey : int { Menu = 0, Playing = 1, Win = 2, Lose = 3 };
enum class MergeState : int { MergeAnimalTab = 0, MergeHeroTab = 1, MergeSuccess = 2 };
enum class SkillType : int { LavaRain = 0, Freeze = 1, Health = 2, Octopus = 3 };
enum class SkillActiveBy : int { Reward_Video = 0, Gold = 1 };
enum class ItemAnimalFrom : int { VideoHome = 1, Battle = 2 };
enum class RewwardEvent : int { Click = 1, Show = 2, Claimed = 3 };

// The array size is written out by hand, so a new enumerator must be added here too, or
// ParseAnimal will not find its name.
inline constexpr std::array<AnimalType, 5> kAllAnimals = {AnimalType::Crab, AnimalType::Shark, AnimalType::LightingFish,
                                                          AnimalType::Squid, AnimalType::Whale};
inline constexpr std::array<RankType, 5> kAllRanks = {RankType::Common, RankType::UnCommon, RankType::Rare,
                                                      RankType::Epic, RankType::Legendary};

const char* ToString(AnimalType type);
const char* ToString(RankType rank);
const char* ToString(SkillType skill);
std::optional<AnimalType> ParseAnimal(std::string_view name);
std::optional<AnimalType> AnimalFromInt(int value);
std::optional<RankType> RankFromInt(int value);

}  // namespace game
