/*
 * Joins the player's record in memory to the engine's preference store. Changes to animals and
 * heroes set requestSave, and OnUpdate turns the requests into one Write. Pause, quit and
 * destruction also compare the record with lastStored, which catches changes made without a
 * request. A stored text that is unreadable or had to be repaired is offered to KeepBackup before
 * the record under saveKey is replaced.
 */
#include "game/data/Profile.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

namespace game {

void Profile::Init() { Load(); }

void Profile::Load() {
  userData = game::UserData{};
  requestSave = false;
  if (!engine::PlayerPrefs::HasKey(saveKey)) {
    FirstInitialisation();
  } else {
    // Whatever is under the key is kept before anything replaces it: the player's record is never lost.
    const std::string text = StoredText();
    UserDataReadResult r;
    if (engine::PlayerPrefs::TypeOf(saveKey) != engine::PrefType::String) {
      r.error = "it is a number, not a record";
    } else {
      r = FromSavedText(text, userData);
    }
    if (!r.ok) {
      // The backup comes before FirstInitialisation, which requests a save: the next successful
      // Write replaces the text under saveKey.
      std::string kept = KeepBackup(text);
      engine::Log::Warningf("the saved record could not be read ({}); {} and a new record is used", r.error,
                            kept.empty() ? std::string("it stays in the store") : "it is kept under \"" + kept + "\"");
      FirstInitialisation();
    } else {
      for (auto& w : r.warnings) engine::Log::Warningf("saved record: {}", w);
      if (r.changed) {
        // Repaired: the whole original text is kept, and the repaired record replaces it at once.
        std::string kept = KeepBackup(text);
        if (!kept.empty()) engine::Log::Warningf("saved record: the original text is kept under \"{}\"", kept);
        RequestSave();
      } else {
        // Only a record read without repairs counts as stored. After a repair or a new start
        // lastStored is not updated, so the difference stands until a Write succeeds.
        lastStored = text;
      }
    }
  }
  // A tool that only looks opened the store for reading on purpose: nothing to tell.
  if (!CanSave() && !engine::Engine::Options().readOnlyStore) {
    engine::Log::Errorf("progress cannot be saved: {}", engine::PlayerPrefs::AccessProblem());
    toldCannotSave = true;
  }
  // The check captures nothing and looks the profile up at each call, so it holds no pointer to
  // this object. Without an instance no ID counts as in use.
  HeroType::IdInUse = [](std::string_view id) {
    if (!Profile::HasInstance()) return false;
    const auto& heros = Profile::Instance()->userData.heros;
    return std::any_of(heros.begin(), heros.end(), [&](const HeroType& h) { return h.ID == id; });
  };
}

std::string Profile::StoredText() {
  switch (engine::PlayerPrefs::TypeOf(saveKey).value_or(engine::PrefType::String)) {
    case engine::PrefType::Int: return std::to_string(engine::PlayerPrefs::GetInt(saveKey));
    case engine::PrefType::Float: return fmt::format("{}", engine::PlayerPrefs::GetFloat(saveKey));
    case engine::PrefType::String: break;
  }
  return engine::PlayerPrefs::GetString(saveKey);
}

std::vector<std::string> Profile::BackupKeys() {
  const std::string prefix = std::string(backupKey) + ".";
  std::vector<std::string> keys;
  // The bare backupKey counts as a backup too. As a prefix of the other keys it sorts before them
  // and is the first to be deleted.
  for (std::string& k : engine::PlayerPrefs::Keys())
    if (k == backupKey || k.rfind(prefix, 0) == 0) keys.push_back(std::move(k));
  return keys;  // byte order: the time stamps sort oldest first
}

std::string Profile::KeepBackup(std::string_view text) {
  if (!engine::PlayerPrefs::CanWrite()) return {};
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  // Numbered on from the backups of the same second, so a newer one never sorts before an older one.
  const std::string second = fmt::format("{}.{}.", backupKey, stamp);
  std::vector<std::string> keys = BackupKeys();
  // Counting starts at the number of backups of this second, not at 0. After six in one second,
  // 000 has been deleted and five remain; 005 is taken, so the loop below moves on to 006. Reusing
  // 000 would make the newest backup sort as the oldest.
  int n = static_cast<int>(std::count_if(keys.begin(), keys.end(), [&](const std::string& k) { return k.rfind(second, 0) == 0; }));
  // Three digits keep byte order equal to number order: 009 sorts before 010, while 9 would sort
  // after 10.
  std::string key = fmt::format("{}{:03}", second, n);
  while (engine::PlayerPrefs::HasKey(key)) key = fmt::format("{}{:03}", second, ++n);
  if (!engine::PlayerPrefs::SetString(key, text)) return {};
  keys = BackupKeys();
  // With seven keys this deletes indices 0 and 1 and leaves five. The sum on the left avoids
  // size() - kBackupGenerations, which would wrap for fewer than five keys. Deleting only after
  // the new text is stored means a failed store costs no older backup.
  for (size_t i = 0; i + kBackupGenerations < keys.size(); ++i) engine::PlayerPrefs::DeleteKey(keys[i]);
  return key;
}

bool Profile::CanSave() const {
  return engine::PlayerPrefs::Access() != engine::StoreAccess::ReadOnly && engine::PlayerPrefs::CanWrite();
}

void Profile::FirstInitialisation() {
  userData = game::UserData{};
  UnlockAnimal(AnimalType::Crab);
  UnlockAnimal(AnimalType::Squid);
  UnlockAnimal(AnimalType::Whale);
  AddAnimal(AnimalType::Crab, 1);
  AddAnimal(AnimalType::Squid, 2);
  AddAnimal(AnimalType::Whale, 1);
}

// Raises the event only on a real change and requests no save. The amount reaches the store with
// the next requested write, or through WriteIfChanged, which compares the whole record.
void Profile::SetCoinAmount(int value) {
  if (value == userData.CoinAmount) return;
  userData.CoinAmount = value;
  OnCoinChanged.Raise();
}

bool Profile::IsOwnerAnimal(AnimalType type) const {
  return std::find(userData.ownerAnimals.begin(), userData.ownerAnimals.end(), type) != userData.ownerAnimals.end();
}

void Profile::UnlockAnimal(AnimalType type) {
  if (IsOwnerAnimal(type)) {
    engine::Log::Warning(std::string(ToString(type)) + "  already unlocked");
    return;
  }
  userData.ownerAnimals.push_back(type);
  RequestSave();
}

void Profile::AddAnimal(AnimalType type, int number) {
  if (int* n = userData.FindAnimalCount(type)) {
    *n += number;
  } else {
    userData.animalNumberDic.emplace_back(type, number);
  }
  RequestSave();
}

void Profile::RemoveAnimal(AnimalType type) {
  // The count stops at 0 and its entry stays in the list; an animal without an entry gets none.
  if (int* n = userData.FindAnimalCount(type)) *n = std::max(0, *n - 1);
  RequestSave();
}

int Profile::GetAnimalNumber(AnimalType type) const {
  const int* n = userData.FindAnimalCount(type);
  return n ? *n : 0;
}

int Profile::GetAnimalSum() const {
  int sum = 0;
  for (AnimalType a : kAllAnimals) sum += GetAnimalNumber(a);
  return sum;
}

bool Profile::isNewAnimal(AnimalType animal) const {
  bool used = std::find(userData.usedAnimals.begin(), userData.usedAnimals.end(), animal) != userData.usedAnimals.end();
  return IsOwnerAnimal(animal) && GetAnimalNumber(animal) > 0 && !used;
}

bool Profile::AddHero(const HeroType& hero) {
  if (RosterFull()) {
    engine::Log::Warningf("the roster is full ({} heroes); {} was not added", kMaxHeroes, hero.ToString());
    return false;
  }
  userData.heros.push_back(hero);
  RequestSave();
  return true;
}

void Profile::RemoveHero(const HeroType& type) {
  auto& heros = userData.heros;
  // Searching from the back removes the last hero with this ID if several share it. The test
  // happens before the decrement, so index 0 is still visited and the unsigned index is never used
  // after wrapping.
  for (size_t i = heros.size(); i-- > 0;) {
    if (heros[i].ID == type.ID) {
      heros.erase(heros.begin() + static_cast<long>(i));
      break;
    }
  }
  RequestSave();
}

bool Profile::IsNewHero(const HeroType& hero) const {
  return std::find(userData.usedIdHeros.begin(), userData.usedIdHeros.end(), hero.ID) == userData.usedIdHeros.end();
}

void Profile::Write() {
  if (engine::PlayerPrefs::Access() == engine::StoreAccess::ReadOnly) {
    if (!toldCannotSave && !engine::Engine::Options().readOnlyStore) engine::Log::Errorf("progress cannot be saved: {}", engine::PlayerPrefs::AccessProblem());
    toldCannotSave = true;
    return;
  }
  std::string text = ToSavedText(userData);
  // lastStored moves on only when the store took the text, so after a failure the record still
  // counts as changed and WriteIfChanged tries again.
  if (engine::PlayerPrefs::SetString(saveKey, text)) lastStored = std::move(text);
}

// Compares texts, not values: a stored record that lacks a member or is spaced differently counts
// as changed even if nobody touched it.
bool Profile::HasUnsavedChanges() const { return ToSavedText(userData) != lastStored; }

void Profile::DiscardPendingWrite() {
  requestSave = false;
  // Clearing the flag is not enough: pause, quit and destruction would still see a difference and
  // write. Taking the current text as stored stops them, without touching the store.
  lastStored = ToSavedText(userData);
}

void Profile::WriteIfChanged() {
  if (requestSave || HasUnsavedChanges()) {
    requestSave = false;
    Write();
  }
}

void Profile::OnUpdate() {
  if (!requestSave) return;
  // Cleared before writing, so a store that refuses the text is not tried again every frame.
  requestSave = false;
  Write();
}

void Profile::OnEnable() {
  // The handlers capture this object and are registered under it, so OnDisable must remove both.
  engine::Engine::ApplicationPause().Add(this, [this](bool paused) {
    if (paused) WriteIfChanged();
  });
  engine::Engine::ApplicationQuit().Add(this, [this] { WriteIfChanged(); });
}

void Profile::OnDisable() {
  engine::Engine::ApplicationPause().Remove(this);
  engine::Engine::ApplicationQuit().Remove(this);
}

void Profile::OnDestroy() {
  // Only the real instance writes on its way out; a duplicate a scene brought along never loaded anything.
  if (inited() && instance.serial() == serial()) WriteIfChanged();
}

}  // namespace game
