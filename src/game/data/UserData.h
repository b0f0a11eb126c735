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

struct UserDataReadResult {
  bool ok = false;
  std::string error;                  // why the text could not be read at all
  std::vector<std::string> warnings;  // members that were skipped
};
// Reads a record: missing members keep new-player values, unknown ones are ignored, a member of the
// wrong kind is skipped with a warning. Text that is not a JSON object fails.
UserDataReadResult FromSavedText(const std::string& text, UserData& out);

}  // namespace game
