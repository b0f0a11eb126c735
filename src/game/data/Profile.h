#pragma once
// Owns the player's record for the whole run: loads it once, hands it out, and writes it back at most
// once a frame when asked. Also writes on quit and on going to the background if anything changed.
#include "engine/Event.h"
#include "game/data/UserData.h"
#include "game/foundation/LazySingleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class Profile : public foundation::LazySingleton<Profile> {
 public:
  static constexpr const char* saveKey = "UserDataKey";
  // A stored record that could not be read whole, or one an import replaces, is kept first under
  // "UserDataKey.backup.<UTC time>.<n>"; the last few are kept, older ones are deleted.
  static constexpr const char* backupKey = "UserDataKey.backup";
  static constexpr size_t kBackupGenerations = 5;
  // Stores `text` as the newest backup; returns its key, empty when it could not be stored.
  static std::string KeepBackup(std::string_view text);
  // The backups' keys, oldest first.
  static std::vector<std::string> BackupKeys();
  // The stored record's text, whatever the kind of value under the key (a number reads as its digits).
  static std::string StoredText();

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

  // Refused, with a warning, when the roster already holds kMaxHeroes.
  bool AddHero(const HeroType& hero);
  bool RosterFull() const { return userData.heros.size() >= kMaxHeroes; }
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
  // False when the store cannot keep the record (read-only, or no file could be opened): the game goes
  // on and says so once.
  bool CanSave() const;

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
  bool toldCannotSave = false;
};

}  // namespace game
