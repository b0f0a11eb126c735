#include "game/data/Profile.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <algorithm>

namespace game {

void Profile::Init() { Load(); }

void Profile::Load() {
  userData = game::UserData{};
  requestSave = false;
  if (!engine::PlayerPrefs::HasKey(saveKey)) {
    FirstInitialisation();
  } else {
    std::string text = engine::PlayerPrefs::GetString(saveKey);
    UserDataReadResult r = FromSavedText(text, userData);
    if (!r.ok) {
      // Never lose a damaged save silently: keep its text before the new record overwrites it.
      engine::PlayerPrefs::SetString(backupKey, text);
      engine::Log::Warningf("the saved record could not be read ({}); it is kept under \"{}\" and a new record is used",
                            r.error, backupKey);
      FirstInitialisation();
    } else {
      for (auto& w : r.warnings) engine::Log::Warningf("saved record: {}", w);
      lastStored = text;
    }
  }
  HeroType::IdInUse = [](std::string_view id) {
    if (!Profile::HasInstance()) return false;
    const auto& heros = Profile::Instance()->userData.heros;
    return std::any_of(heros.begin(), heros.end(), [&](const HeroType& h) { return h.ID == id; });
  };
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

void Profile::AddHero(const HeroType& hero) {
  userData.heros.push_back(hero);
  RequestSave();
}

void Profile::RemoveHero(const HeroType& type) {
  auto& heros = userData.heros;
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
  std::string text = ToSavedText(userData);
  if (engine::PlayerPrefs::SetString(saveKey, text)) lastStored = std::move(text);
}

bool Profile::HasUnsavedChanges() const { return ToSavedText(userData) != lastStored; }

void Profile::DiscardPendingWrite() {
  requestSave = false;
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
  requestSave = false;
  Write();
}

void Profile::OnEnable() {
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
