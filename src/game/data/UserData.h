#pragma once
// The player's saved record, and its exact saved form: compact JSON, members in declaration order,
// enums as numbers, the animal counts keyed by animal name in the order they were first added.
#include "engine/Json.h"
#include "game/data/GameTypes.h"
#include "game/merge/HeroType.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

struct UserData {
  int PlayNumber = 0;
  int Level = 1;
  int CoinAmount = 0;
  bool SoundOn = true;
  bool MusicOn = true;
  bool VibrateOn = true;
  bool RemovedAds = false;
  bool Debug = false;
  std::vector<std::pair<AnimalType, int>> animalNumberDic;  // insertion order
  std::vector<AnimalType> ownerAnimals;
  std::vector<HeroType> heros;
  std::vector<std::string> usedIdHeros;
  std::vector<AnimalType> usedAnimals;
  int CurrentRank = -1;
  int Score = 0;
  bool IsTutorialMergeComplete = false;
  bool IsTutorialMergeClickPlay = false;
  bool IsTutorialMergeHeroComplete = false;
  bool IsTutorialBattleFightComplete = false;
  bool IsStoryComplete = false;
  int OpenCount = 0;

  int* FindAnimalCount(AnimalType type);
  const int* FindAnimalCount(AnimalType type) const;
};

// Saved form. Power needs the configuration (it is written as computed at the moment of saving).
engine::Json ToJson(const UserData& data);
std::string ToSavedText(const UserData& data);

// The most heroes a record holds: more would not fit any screen, and every frame walks the roster.
inline constexpr size_t kMaxHeroes = 1000;

// The store's reader repairs what it can and goes on with a warning; an import refuses any value it
// would have to drop or change.
enum class ReadMode { Store, Import };

struct UserDataReadResult {
  bool ok = false;
  std::string error;                  // why the text could not be read (an import: every value refused)
  std::vector<std::string> warnings;  // values repaired, clamped or left out
  std::vector<std::string> errors;    // an import's refusals, one per value
  bool changed = false;               // what was read differs from the text: keep the text as a backup
};
// Reads a record: missing members keep new-player values, unknown ones are ignored. A whole number out
// of its member's range is clamped; a member of the wrong kind keeps its default; a hero is repaired
// (sorted animals, its rank from "Rank") or else left out. Text that is not a JSON object fails.
UserDataReadResult FromSavedText(const std::string& text, UserData& out, ReadMode mode = ReadMode::Store);

}  // namespace game
