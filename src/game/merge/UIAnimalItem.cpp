/*
 * Runs an animal card: shows the model, spends one animal on a tap and offers a rewarded one when
 * the card is empty. Init has to come first, since it sets the type, loads the model, reads the
 * count from the profile and ends in Display, which redraws the card from number. That number is
 * the card's own working count: a tap and AddNumber change it here without writing the profile's
 * count, while a finished video raises both.
 */
#include "game/foundation/GameUtil.h"
#include "game/merge/UIAnimalItem.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/data/Profile.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeMachine.h"
#include "game/merge/MergeSceneUI.h"
#include "game/merge/MergeServices.h"
#include "game/merge/WhiteBlackComponent.h"
#include "game/rewards/RewardConfirmPopup.h"

#include <algorithm>
#include <string>

namespace game {

bool UIAnimalItem::isLock() const { return !Profile::Instance()->IsOwnerAnimal(Type); }

bool UIAnimalItem::IsNew() const { return Profile::Instance()->isNewAnimal(Type); }

void UIAnimalItem::OnCreate() {
  if (auto* button = GetComponent<engine::Button>()) button->onClick.Add(this, [this] { OnClick(); });
}

void UIAnimalItem::Init(AnimalType mergeItemType) {
  Type = mergeItemType;
  std::string path = std::string("MergeItems/") + ToString(Type);
  const engine::Prefab* prefab = engine::Resources::LoadPrefab(path);
  if (!prefab) {
    // A missing prefab is only logged, so the card still gets its name, count and icons, but no
    // model and no grey look.
    engine::Log::Errorf("animal card: no model \"{}\"", path);
  } else if (engine::Transform* h = holder.Get()) {
    engine::GameObject* model = engine::Instantiate(*prefab, h);
    MergeItem = model->GetComponent<MergeAnimalItem>();
    model->transform()->SetLocalPosition({0, 0, 0});
    whiteBlackComponent = model->GetComponent<WhiteBlackComponent>();
  }
  if (engine::Transform* h = holder.Get()) h->SetLocalScale(engine::Vec3(0.7f));
  if (auto* t = nameText.Get()) t->SetText(foundation::GameUtil::GetLocalizationAnimal(Type));
  number = Profile::Instance()->GetAnimalNumber(Type);
  Display();
}

void UIAnimalItem::OnClick() {
  MergeSceneUI* screen = MergeSceneUI::Instance.Get();
  // With three or more counted as jumped in, the tap is dropped before anything changes, and that
  // covers the video offer too.
  if (screen && screen->animalMergeMachine && screen->animalMergeMachine->GetJumpInCount() > 2) return;
  if (number <= 0) {
    mergeservices::ClickVideoAnimal(Type);
    RewardConfirmPopup* popup = screen ? screen->RewardConfirmPopup.Get() : nullptr;
    if (!popup) {
      engine::Log::Error("animal card: no reward popup on this screen");
      return;
    }
    // The popup's answer can come after the card has been destroyed, so the callback holds a
    // handle and looks the card up again instead of keeping a raw this.
    engine::Handle<UIAnimalItem> self(this);
    popup->Show(Type, [self](bool success) {
      if (!success) return;
      if (UIAnimalItem* card = self.Get()) card->OnWatchedVideoComplete();
    });
    return;
  }
  number -= 1;
  auto& used = Profile::Instance()->UserData().usedAnimals;
  if (std::find(used.begin(), used.end(), Type) == used.end()) used.push_back(Type);
  // Raised after the count has dropped, so a listener that reads Number() gets what is left, not
  // what was there before the tap.
  OnUse.Raise(this);
  Display();
  if (screen) screen->UpdateNew();
}

void UIAnimalItem::Display() {
  const bool empty = number <= 0;
  // The lock needs both an empty card and an animal the player doesn't own; an owned animal that
  // has run out shows just the reward icon.
  if (auto* g = lockIcon.Get()) g->SetActive(empty && isLock());
  if (auto* g = rewardIcon.Get()) g->SetActive(empty);
  if (auto* t = numberText.Get()) {
    t->gameObject()->SetActive(!empty);
    t->SetText(std::to_string(number));
  }
  if (auto* wb = whiteBlackComponent.Get()) {
    if (empty)
      wb->Active();
    else
      wb->DeActive();
  }
  if (auto* g = newIcon.Get()) g->SetActive(IsNew());
}

void UIAnimalItem::AddNumber() {
  number += 1;
  // Two yoyo loops make one pulse, from the resting 0.7 up to 0.84 (1.2 times as large) and back,
  // 0.1 s each way.
  if (engine::Transform* h = holder.Get())
    engine::Tween::Scale(h, 0.84f, 0.1f).SetEase(engine::Ease::OutBack).SetLoops(2, engine::LoopType::Yoyo);
  Display();
  OnBack.Raise(this);
}

void UIAnimalItem::OnWatchedVideoComplete() {
  Profile::Instance()->AddAnimal(Type, 1);
  mergeservices::ClaimItem(Type, 1, ItemAnimalFrom::VideoHome);
  number += 1;
  Display();
}

}  // namespace game
