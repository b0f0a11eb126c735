#include "game/merge/MergeServices.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/ads/BannerManager.h"
#include "game/analytics/Analytic.h"
#include "game/flow/SoundManager.h"

namespace game::mergeservices {

void PlaySound(std::string_view soundName) { SoundManager::Instance()->PlayOneShot(soundName); }

void RequestBanner(bool forceMax) { BannerManager::Instance()->RequestBanner(forceMax); }

void Merge(const std::string& createdHeroName, RankType rankType, bool isBase) {
  Analytic::Instance()->LogEventWithParameters(
      "merge", {{"hero", createdHeroName}, {"rarity", static_cast<int64_t>(rankType)}, {"have_form", int64_t{isBase ? 0 : 1}}});
}

void OpenMergePopup() { Analytic::Instance()->LogEvent("popup_ads_item"); }

void ClickVideoAnimal(AnimalType animalType) {
  Analytic::Instance()->LogEvent(std::string("video_open_item") + ToString(animalType));
}

void ClaimItem(AnimalType animalType, int number, ItemAnimalFrom form) {
  Analytic::Instance()->LogEventWithParameters(
      "item_claim", {{"item_name", std::string(ToString(animalType))},
                     {"number", static_cast<int64_t>(number)},
                     {"from", static_cast<int64_t>(form)}});
}

void LoadScene(const std::string& sceneName) {
  auto& scenes = engine::SceneManager::Get();
  if (scenes.IsLoading()) return;
  if (!scenes.Find(sceneName)) {
    engine::Log::Errorf("scene \"{}\" is not available; staying on the home screen", sceneName);
    return;
  }
  scenes.LoadSceneAsync(sceneName);
}

}  // namespace game::mergeservices
