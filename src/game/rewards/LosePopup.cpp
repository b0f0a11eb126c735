/*
 * Sets up the defeat popup and hands out the consolation animal. All of it happens in Init, which
 * Popup::OnCreate calls, so the grant comes once per popup object and not with every Show. The two
 * buttons then leave for the battle or the merge scene through an interstitial.
 */
#include "game/rewards/LosePopup.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "game/flow/BettwenLoading.h"
#include "game/data/Profile.h"
#include "game/foundation/GameUtil.h"
#include "game/foundation/Layers.h"
#include "game/merge/HeroCreator.h"
#include "game/merge/MergeServices.h"
#include "game/rewards/WinPopup.h"

#include <exception>
#include <string>

namespace game {

void LosePopup::Init() {
  if (auto* b = replayButton.Get()) b->onClick.Add(this, [this] { OnReplayButtonClicked(); });
  if (auto* b = homeButton.Get()) b->onClick.Add(this, [this] { OnHomeButtonClicked(); });

  // The buttons are wired before this early return, so they work with or without a consolation. A
  // total of 2 still earns an animal, a total of 3 does not.
  if (Profile::Instance()->GetAnimalSum() > 2) {
    if (engine::Text* t = animalNameText.Get()) t->gameObject()->SetActive(false);
    if (engine::GameObject* g = consolationGroup.Get()) g->SetActive(false);
    return;
  }
  rewardAnimal = WinPopup::GetRandomAnimalType();
  if (engine::Text* t = animalNameText.Get()) t->text = "+1 " + foundation::GameUtil::GetLocalizationAnimal(rewardAnimal);
  if (engine::Transform* h = holder.Get()) {
    // A model that can't be built costs only the picture: the exception is logged and the animal
    // is still granted below.
    try {
      engine::Transform* model = HeroCreator::CreateAnimal(rewardAnimal, h, true);
      foundation::GameUtil::SetLayer(model->gameObject(), foundation::Layers::UI);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("LosePopup: ") + e.what());
    }
  }
  Profile::Instance()->AddAnimal(rewardAnimal, 1);
  mergeservices::ClaimItem(rewardAnimal, 1, ItemAnimalFrom::Battle);
}

void LosePopup::OnReplayButtonClicked() {
  // The scene loads from the callback, which captures nothing and so doesn't depend on this popup
  // still existing.
  Ads::Instance()->ShowInterstitial([] { BettwenLoading::Instance()->Load("FightingGame"); }, "inter");
}

void LosePopup::OnHomeButtonClicked() {
  Ads::Instance()->ShowInterstitial([] { BettwenLoading::Instance()->Load("Merge"); }, "inter");
}

}  // namespace game
