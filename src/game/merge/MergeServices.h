#pragma once
// What the merge screen asks of the rest of the game: sounds, analytics events, the banner and the
// change to the battle scene, kept behind small functions so the screen reads plainly.
#include "game/data/GameTypes.h"

#include <string>
#include <string_view>

namespace game::mergeservices {

void PlaySound(std::string_view soundName);
void RequestBanner(bool forceMax);

// Analytics: "merge", "popup_ads_item", "video_open_item<Animal>", "item_claim".
void Merge(const std::string& createdHeroName, RankType rankType, bool isBase);
void OpenMergePopup();
void ClickVideoAnimal(AnimalType animalType);
void ClaimItem(AnimalType animalType, int number, ItemAnimalFrom form);

// Goes to another scene (the battle) through the loading overlay. Ignored while a transition is under
// way; an unknown scene is logged and the screen stays.
void LoadScene(const std::string& sceneName);

}  // namespace game::mergeservices
