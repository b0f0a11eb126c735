/*
 * Forwards each request from the merge screen to the singleton that handles it: sound, banner,
 * analytics or the loading overlay. It keeps no state and looks the instance up on every call. The
 * result is used without a null check, so the singleton must exist before its function is called.
 */
#include "game/merge/MergeServices.h"

#include "game/ads/BannerManager.h"
#include "game/analytics/Analytic.h"
#include "game/flow/BettwenLoading.h"
#include "game/flow/SoundManager.h"

namespace game::mergeservices {

void PlaySound(std::string_view soundName) { SoundManager::Instance()->PlayOneShot(soundName); }

void RequestBanner(bool forceMax) { BannerManager::Instance()->RequestBanner(forceMax); }

void Merge(const std::string& createdHeroName, RankType rankType, bool isBase) {
  Analytic::Instance()->Merge(createdHeroName, rankType, isBase);
}

void OpenMergePopup() { Analytic::Instance()->OpenMergePopup(); }

void ClickVideoAnimal(AnimalType animalType) { Analytic::Instance()->ClickVideoAnimal(animalType); }

void ClaimItem(AnimalType animalType, int number, ItemAnimalFrom form) {
  Analytic::Instance()->ClaimItem(animalType, number, form);
}

void LoadScene(const std::string& sceneName) { BettwenLoading::Instance()->Load(sceneName); }

}  // namespace game::mergeservices
