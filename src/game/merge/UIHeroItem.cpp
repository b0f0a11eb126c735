/*
 * Runs a hero card: Init fills it from a HeroType, a tap spends the hero and folds the card away,
 * and AddNumber brings it back. Showing and hiding go through Show, which tweens the background
 * between zero and the size saved in OnCreate, so OnCreate has to run before the first Show. Two
 * flags steer it: isMerged freezes the card as it is, and sameRankSelectBlocking marks a card
 * hidden by BlockRank so that UnBlock knows to restore it.
 */
#include "game/foundation/GameUtil.h"
#include "game/merge/UIHeroItem.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/data/DataManager.h"
#include "game/data/Profile.h"
#include "game/merge/HeroCreator.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeMachine.h"
#include "game/merge/MergeSceneUI.h"

#include <algorithm>
#include <string>

namespace game {

// Type is empty until Init, and such a card counts as not new.
bool UIHeroItem::IsNew() const { return Type && Profile::Instance()->IsNewHero(*Type); }

void UIHeroItem::OnCreate() {
  mButton = GetComponent<engine::Button>();
  if (auto* b = mButton.Get()) b->onClick.Add(this, [this] { OnClick(); });
  bgRect = rectTransform();
  // Saved before any Show(false) can shrink the rectangle, because Show(true) grows the card back
  // to exactly this size.
  if (auto* r = bgRect.Get()) deltaSize = r->sizeDelta();
  auto* group = GetComponent<engine::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
  canvasGroup = group;
}

float UIHeroItem::GetHeroScale(const engine::Transform* hero) {
  // Matched by the full instance name, "(Clone)" included, so renaming that prefab or its instance
  // silently gives it the common scale.
  return hero && hero->name() == "3cavoi_muc_cua(Clone)" ? 0.05653378f : 0.08255637f;
}

void UIHeroItem::Init(const HeroType& type) {
  Type = type;
  engine::Transform* model = HeroCreator::CreateUIHero(type);
  model->SetParent(holder.Get(), false);
  model->SetLocalPosition({0, 0, 0});
  model->SetLocalEulerAngles({0, 0, 0});
  model->SetLocalScale(engine::Vec3(GetHeroScale(model)));
  // The holder's scale multiplies the model's: a common hero ends up at 0.0826 * 0.7, about 0.058
  // of its own size.
  if (engine::Transform* h = holder.Get()) h->SetLocalScale(engine::Vec3(0.7f));
  MergeItem = model->gameObject()->GetComponent<game::MergeItem>();
  number = Profile::Instance()->GetHeroNumber(type);
  Display();
  if (auto* g = newIcon.Get()) g->SetActive(IsNew());
  const HeroRankData& rank = DataManager::Instance()->GetHeroRankData(type.RankType);
  if (auto* bg = bgImage.Get()) {
    bg->sprite = rank.RankButton;
    bg->color = rank.Color;
  }
  if (auto* t = rankText.Get()) t->SetText(foundation::GameUtil::GetLocalizationRank(rank.Type));
  Rank = type.RankType;
  Power = type.Power();
}

void UIHeroItem::OnClick() {
  MergeSceneUI* screen = MergeSceneUI::Instance.Get();
  if (screen && screen->heroMergeMachine && screen->heroMergeMachine->IsFull()) return;
  // The check on Type also guards the Type->ID reads below.
  if (number <= 0 || !Type) return;
  number -= 1;
  auto& used = Profile::Instance()->UserData().usedIdHeros;
  // Each hero ID is stored once, however often its card is used.
  if (std::find(used.begin(), used.end(), Type->ID) == used.end()) used.push_back(Type->ID);
  OnUse.Raise(this);
  Display();
  if (screen) screen->UpdateNew();
  Show(false);
  if (auto* g = newIcon.Get()) g->SetActive(false);
}

void UIHeroItem::Display() {
  if (auto* t = numberText.Get()) t->SetText(std::to_string(number));
}

void UIHeroItem::Show(bool show) {
  // Once isMerged is set, neither AddNumber nor UnBlock can bring the card back on screen,
  // although AddNumber still raises the count.
  if (isMerged) return;
  engine::RectTransform* rect = bgRect.Get();
  engine::CanvasGroup* group = canvasGroup.Get();
  engine::Handle<UIHeroItem> self(this);
  if (show) {
    gameObject()->SetActive(true);
    if (auto* h = holder.Get()) h->gameObject()->SetActive(true);
    if (group) group->alpha = 1;
    if (rect) {
      // Stops a shrink that is still running; left alone, it would finish and deactivate the card
      // that has just been shown.
      engine::Tween::Kill(rect);
      // Input comes back only when the card has reached full size, 0.2 s later, while hiding
      // switches it off at once.
      engine::Tween::Size(rect, deltaSize, 0.2f).OnComplete([self] {
        if (UIHeroItem* card = self.Get())
          if (auto* g = card->canvasGroup.Get()) g->interactable = true;
      });
    }
  } else {
    if (auto* h = holder.Get()) {
      engine::Tween::Kill(h);
      h->gameObject()->SetActive(false);
    }
    if (group) {
      group->alpha = 0;
      group->interactable = false;
    }
    if (rect) {
      engine::Tween::Kill(rect);
      // The card turns invisible immediately but stays active while its rectangle closes, so a
      // layout that follows its size can close the gap gradually.
      engine::Tween::Size(rect, {0, 0}, 0.2f).OnComplete([self] {
        if (UIHeroItem* card = self.Get()) card->gameObject()->SetActive(false);
      });
    }
  }
}

void UIHeroItem::AddNumber() {
  number += 1;
  Show(true);
  Display();
}

void UIHeroItem::BlockRank() {
  Show(false);
  // Remembered so that UnBlock leaves alone a card that was hidden by a tap and not by the rank
  // filter.
  sameRankSelectBlocking = true;
}

void UIHeroItem::UnBlock() {
  if (isMerged || !sameRankSelectBlocking) return;
  engine::Log::Info("show111: " + name());
  Show(true);
  sameRankSelectBlocking = false;
}

}  // namespace game
