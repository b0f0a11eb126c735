/*
 * Builds a hidden model of each listed animal once, then offers one at a time. Show picks the
 * model, stores the callback and grows the holder; both buttons lead to Finish, directly on close
 * or through the ad's callback, and Finish hides the popup and gives the answer.
 */
#include "game/rewards/RewardConfirmPopup.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "game/ads/Ads.h"
#include "game/foundation/GameUtil.h"
#include "game/foundation/Layers.h"
#include "game/merge/HeroCreator.h"

namespace game {

void RewardConfirmPopup::Init() {
  if (isInited) return;
  isInited = true;
  if (auto* b = rewardButton.Get()) b->onClick.Add(this, [this] { OnRewardButtonClick(); });
  if (auto* b = closeButton.Get()) b->onClick.Add(this, [this] { OnCloseButtonClick(); });
  engine::Transform* h = holder.Get();
  if (!h) return;
  for (AnimalType type : animalTypes) {
    engine::Transform* model = HeroCreator::CreateAnimal(type, h, true);
    foundation::GameUtil::SetLayer(model->gameObject(), foundation::Layers::UI);
    model->gameObject()->SetActive(false);
    animals[type] = model->gameObject();
  }
  // Read before Show first sets the holder to zero, so each opening grows back to the original
  // size.
  scale = h->localScale().x;
}

void RewardConfirmPopup::Show(AnimalType type, std::function<void(bool)> onSuccess) {
  Active(type);
  gameObject()->SetActive(true);
  action = std::move(onSuccess);
  if (engine::Transform* h = holder.Get()) {
    h->SetLocalScale(engine::Vec3(0));
    engine::Tween::Kill(h);
    engine::Tween::Scale(h, scale, 0.3f).SetEase(engine::Ease::OutQuad);
  }
}

void RewardConfirmPopup::Active(AnimalType type) {
  for (auto& [key, model] : animals)
    if (engine::GameObject* g = model.Get()) g->SetActive(key == type);
}

void RewardConfirmPopup::Finish(bool success) {
  gameObject()->SetActive(false);
  // One answer per offer: a late or repeated payout grants nothing more.
  std::function<void(bool)> callback = std::move(action);
  // A moved-from function has no specified state, so it is cleared by hand. That comes before the
  // call, because the callback may open the next offer and store a new action.
  action = nullptr;
  if (callback) callback(success);
}

void RewardConfirmPopup::OnCloseButtonClick() { Finish(false); }

void RewardConfirmPopup::OnRewardButtonClick() {
  engine::Handle<RewardConfirmPopup> self(this);
  Ads::Instance()->ShowVideoReward(
      [self] {
        if (RewardConfirmPopup* popup = self.Get()) popup->Finish(true);
      },
      "video_item");
}

}  // namespace game
