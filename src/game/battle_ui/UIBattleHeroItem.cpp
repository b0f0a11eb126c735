/*
 * Presents one hero as a card and moves it between available and used. A tap only raises OnClick;
 * the owner decides and calls Used, and Refresh makes the card available again. Both go through
 * Show, which stops the running tweens before starting new ones, so a late completion cannot undo
 * a newer state.
 */
#include "game/battle_ui/UIBattleHeroItem.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/data/DataManager.h"
#include "game/data/Profile.h"
#include "game/foundation/GameUtil.h"
#include "game/foundation/Layers.h"
#include "game/merge/HeroCreator.h"

#include <algorithm>
#include <exception>

namespace game {

void UIBattleHeroItem::OnCreate() {
  mButton = GetComponent<engine::Button>();
  bgRect = rectTransform();
  // The full size is saved here because hiding shrinks the card to zero and showing has to restore
  // it.
  if (engine::RectTransform* r = bgRect.Get()) deltaSize = r->sizeDelta();
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (engine::Button* b = mButton.Get()) b->onClick.Add(this, [this] { OnTap(); });
}

void UIBattleHeroItem::BuildModel(const HeroType& type) {
  // A model that cannot be made is logged and the card goes on without it, keeping its power text
  // and its tap.
  try {
    engine::Transform* model = HeroCreator::CreateUIHero(type);
    hero = model;
    if (model) {
      model->SetParent(holder ? holder.Get() : transform(), false);
      foundation::GameUtil::SetLayer(model->gameObject(), foundation::Layers::UI);
      model->SetLocalPosition({0, 0, 0});
      model->SetLocalEulerAngles({0, 0, 0});
      // One model, matched by its whole instance name with the clone suffix, gets 0.14 instead of
      // 0.2. Renaming its prefab would lose the exception.
      float s = model->gameObject()->name() == "3cavoi_muc_cua(Clone)" ? 0.14f : 0.2f;
      model->SetLocalScale({s, s, s});
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("UIBattleHeroItem: ") + e.what());
  }
}

void UIBattleHeroItem::Init(const HeroType& type) {
  Type = type;
  // The card's model is only ever looked at: a run without a window does not build it.
  if (!engine::Engine::Options().headless) BuildModel(type);
  if (engine::Text* t = powerText.Get()) t->SetText(std::to_string(type.Power()));
  if (engine::GameObject* g = newIcon.Get()) g->SetActive(IsNew());
  if (engine::Image* bg = bgImage.Get()) {
    const HeroRankData& rank = DataManager::Instance()->GetHeroRankData(type.RankType);
    bg->sprite = rank.RankButton;
    bg->color = rank.Color;  // as the home screen's hero cards: the rank reads at a glance
  }
  placed = false;
}

// False until Init has set a hero.
bool UIBattleHeroItem::IsNew() const { return Type && Profile::Instance()->IsNewHero(*Type); }

void UIBattleHeroItem::TurnOffNew() {
  if (engine::GameObject* g = newIcon.Get()) g->SetActive(false);
}

void UIBattleHeroItem::OnTap() {
  engine::Log::Info("click");
  OnClick.Raise(this);
}

void UIBattleHeroItem::Used() {
  Show(false);
  if (Type) {
    auto& used = Profile::Instance()->UserData().usedIdHeros;
    // Each ID is recorded once, however often the hero is used.
    if (std::find(used.begin(), used.end(), Type->ID) == used.end()) used.push_back(Type->ID);
  }
  placed = true;
}

void UIBattleHeroItem::Show(bool show) {
  // The completions below run 0.2 seconds later and hold a handle, as the card may be destroyed by
  // then.
  engine::Handle<UIBattleHeroItem> self(this);
  if (show) {
    gameObject()->SetActive(true);
    if (engine::CanvasGroup* g = canvasGroup.Get()) g->alpha = 1;
    if (engine::Transform* h = holder.Get()) {
      engine::Tween::Kill(h);
      engine::Tween::Scale(h, 0.7f, 0.2f);
    }
    if (engine::RectTransform* r = bgRect.Get()) {
      engine::Tween::Kill(r);
      engine::Tween::Size(r, deltaSize, 0.2f).OnComplete([self] {
        // Taps are accepted again only at full size.
        if (UIBattleHeroItem* item = self.Get())
          if (engine::CanvasGroup* g = item->canvasGroup.Get()) g->interactable = true;
      });
    }
  } else {
    if (engine::Transform* h = holder.Get()) {
      engine::Tween::Kill(h);
      h->SetLocalScale({0, 0, 0});
    }
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
      g->alpha = 0;
      // Switched off at once, so a second tap cannot land while the card shrinks.
      g->interactable = false;
    }
    if (engine::RectTransform* r = bgRect.Get()) {
      // Showing and hiding tween the same rect. If the card is refreshed within 0.2 seconds of
      // being used, the kill in the other branch keeps this completion from deactivating it.
      engine::Tween::Kill(r);
      engine::Tween::Size(r, {0, 0}, 0.2f).OnComplete([self] {
        if (UIBattleHeroItem* item = self.Get()) item->gameObject()->SetActive(false);
      });
    }
  }
}

void UIBattleHeroItem::Refresh() {
  Show(true);
  placed = false;
}

}  // namespace game
