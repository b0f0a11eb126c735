#pragma once
// Owns the player's record for the whole run: loads it once, hands it out, and writes it back at most
// once a frame when asked. Also writes on quit and on going to the background if anything changed.
#include "engine/Event.h"
#include "game/data/UserData.h"
#include "game/foundation/LazySingleton.h"

#include <string>
#include <vector>

namespace game {

class Profile : public foundation::LazySingleton<Profile> {
 public:
  static constexpr const char* saveKey = "UserDataKey";
  // A stored record that could not be read is kept here before it is replaced.
  static constexpr const char* backupKey = "UserDataKey.backup";

  static inline engine::Event<> OnCoinChanged;

  game::UserData& UserData() { return userData; }
  int CoinAmount() const { return userData.CoinAmount; }
  void SetCoinAmount(int value);
  int OpenCount() const { return userData.OpenCount; }
  void SetOpenCount(int value) { userData.OpenCount = value; }
  bool FirstOpen() const { return userData.PlayNumber == 0; }

  void RequestSave() { requestSave = true; }
  bool SaveRequested() const { return requestSave; }

  bool IsOwnerAnimal(AnimalType type) const;
  void UnlockAnimal(AnimalType type);
  void AddAnimal(AnimalType type, int number);
  void RemoveAnimal(AnimalType type);
  int GetAnimalNumber(AnimalType type) const;
  int GetAnimalSum() const;
  bool isNewAnimal(AnimalType animal) const;

  void AddHero(const HeroType& hero);
  void RemoveHero(const HeroType& type);
  int GetHeroNumber(const HeroType&) const { return 1; }
  bool IsNewHero(const HeroType& hero) const;
  const std::vector<HeroType>& GetUnlockHeros() const { return userData.heros; }
  std::vector<HeroType> GetBattleHeros() const { return userData.heros; }

  // Writes the record now.
  void Write();
  // The record differs from what was last written (or read).
  bool HasUnsavedChanges() const;
  // Forgets pending writes (tools that only read the record).
  void DiscardPendingWrite();

  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Load();
  void FirstInitialisation();
  void WriteIfChanged();

  game::UserData userData;
  bool requestSave = false;
  std::string lastStored;  // the text in the store as far as we know
};

}  // namespace game
