/*
 * Runs the pick phase before a battle. A card tap makes a hero, counts it and hands it to the slot
 * manager, whose placement event then decides whether picking is over. Repick takes the cards,
 * slots, units and counters back together, so a new piece of pick state has to be reset there too.
 * Fight starts a coroutine that clears the preparation widgets, waits for the skill popup and the
 * health bars, and then lets the battle play.
 */
#include "game/battle_ui/GameplayUI.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/flow/BettwenLoading.h"
#include "engine/World.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/ads/BannerManager.h"
#include "game/analytics/Analytic.h"
#include "game/battle/Gameplay.h"
#include "game/battle/Map.h"
#include "game/battle/Slot.h"
#include "game/battle/SlotManager.h"
#include "game/battle/UnitManager.h"
#include "game/battle_ui/UIBattleHeroItem.h"
#include "game/battle_ui/UiVsPower.h"
#include "game/battle_ui/VsHealthBarUI.h"
#include "game/data/Profile.h"
#include "game/foundation/GameUtil.h"
#include "game/merge/HeroBase.h"
#include "game/merge/HeroCreator.h"
#include "game/skills/SkillPopup.h"

#include <algorithm>
#include <exception>

namespace game {

void GameplayUI::OnCreate() {
  // Cards come first because they fill owneredHeroCount, which OnStart needs for PickMax.
  MakeCards();
  instance = this;
  if (engine::Button* b = repickButton.Get()) b->onClick.Add(this, [this] { OnRepickClicked(); });
  if (engine::Button* b = fightButton.Get()) b->onClick.Add(this, [this] { OnFightClicked(); });
  if (engine::Button* b = backButton.Get()) b->onClick.Add(this, [this] { OnBackClicked(); });
  // The flag is static and would otherwise still be true from the previous battle.
  FightingButtonClicked = false;
  if (engine::Button* b = fightButton.Get()) b->gameObject()->SetActive(false);
  if (engine::Button* b = repickButton.Get()) b->gameObject()->SetActive(false);
  if (UiVsPower* p = uiVsPower.Get()) p->gameObject()->SetActive(false);
}

void GameplayUI::OnDestroy() {
  // A pending delayed call has no purpose once the screen is gone.
  repickDelayTween.Kill();
  if (instance.Get() == this) instance.Reset();
}

void GameplayUI::MakeCards() {
  std::vector<HeroType> heroes = Profile::Instance()->GetBattleHeros();
  // The stable sort keeps heroes of equal power in the profile's order.
  std::stable_sort(heroes.begin(), heroes.end(), [](const HeroType& a, const HeroType& b) { return a.Power() > b.Power(); });
  UIBattleHeroItem* tpl = uiHeroItemTemplate.Get();
  if (!tpl) {
    if (!heroes.empty()) engine::Log::Error("GameplayUI: no hero card template; no cards are made");
    return;
  }
  for (const HeroType& hero : heroes) {
    engine::GameObject* g = engine::Instantiate(tpl->gameObject(), uiHeroHolder ? uiHeroHolder.Get() : transform());
    // The copy is switched on explicitly, so the template itself may stay inactive in the scene.
    g->SetActive(true);
    UIBattleHeroItem* card = g->GetComponent<UIBattleHeroItem>();
    if (!card) continue;
    card->Init(hero);
    card->TurnOffNew();
    card->OnClick.Add(this, [this](UIBattleHeroItem* c) { OnCardClicked(c); });
    owneredHeroCount += Profile::Instance()->GetHeroNumber(hero);
    uiBattleHeroItems.emplace_back(card);
  }
}

// Both events are static and outlive this screen; OnDisable has to remove the handlers, since they
// capture this.
void GameplayUI::OnEnable() {
  SlotManager::OnHeroPlaced.Add(this, [this](Hero* hero) { OnHeroPlaced(hero); });
  Slot::OnUnlockByAds.Add(this, [this] { OnUnlockByAds(); });
}

void GameplayUI::OnDisable() {
  SlotManager::OnHeroPlaced.Remove(this);
  Slot::OnUnlockByAds.Remove(this);
}

void GameplayUI::OnStart() {
  Gameplay* gameplay = Gameplay::Instance();
  int enemyPower = gameplay && gameplay->Level() ? gameplay->Level()->GetPower() : 0;
  if (UiVsPower* p = uiVsPower.Get()) p->Init(enemyPower);
  int unlocked = slotManager ? slotManager->UnlockCount() : 0;
  // Neither more than the heroes there are nor more than the open slots: 3 heroes with 5 open
  // slots give 3.
  PickMax = std::min(owneredHeroCount, unlocked);
  ShowPickCounter();
}

void GameplayUI::ShowPickCounter() {
  if (engine::Text* t = characterSelectText.Get()) t->SetText(std::to_string(pickedCount) + "/" + std::to_string(PickMax));
}

void GameplayUI::ShowPowerSum() {
  Map* map = Map::Instance();
  if (!map) return;
  // The label is switched off at a sum of 0 and must be found again when the next hero is placed,
  // hence the lookup that passes true.
  if (engine::GameObject* g = map->playerSumPower.Get())
    if (auto* t = g->GetComponentInChildren<engine::TextMesh>(true)) {
      t->text = std::to_string(playerPowerSum);
      t->gameObject()->SetActive(playerPowerSum > 0);
    }
}

void GameplayUI::OnUnlockByAds() {
  // A slot opened by video raises the maximum, but never past the heroes there are to place.
  PickMax = std::min(PickMax + 1, owneredHeroCount);
  ShowPickCounter();
}

// Destroyed cards are skipped, and with no cards at all the answer is true.
bool GameplayUI::IsAllHeroPlaced() const {
  for (auto& h : uiBattleHeroItems)
    if (UIBattleHeroItem* c = h.Get(); c && !c->placed) return false;
  return true;
}

void GameplayUI::OnCardClicked(UIBattleHeroItem* card) {
  SlotManager* slots = slotManager.Get();
  if (!card || !slots || !card->Type) return;
  if (slots->IsFull() || card->placed) return;
  // The card is spent before the hero exists. A thrown error and a null result both end at the
  // check below, which gives the card back through Refresh.
  card->Used();
  const HeroType type = *card->Type;
  Hero* hero = nullptr;
  try {
    hero = HeroCreator::Create(type);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("GameplayUI: the hero cannot be made: ") + e.what());
  }
  if (!hero) {
    card->Refresh();
    return;
  }
  // The hero starts where its card is on screen, and remembers the card and its holder.
  hero->transform()->SetPosition(card->transform()->position());
  hero->UIHeroHolder = card->holder;
  hero->UIBattleHeroItem = card;
  hero->SetHero(type);
  hero->transform()->SetParent(nullptr, true);
  engine::Tween::Scale(hero->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
  foundation::GameUtil::LandAnimation(hero->transform());
  hero->transform()->SetEulerAngles({0, 0, 0});
  // Counted before Place, so a handler that runs during the placement already sees the new totals.
  AddHeroToBattle(type);
  slots->Place(hero);
  // The banner is requested on the first placement only; the flag lives on the gameplay object, so
  // a repick does not ask again.
  if (Gameplay* gameplay = Gameplay::Instance(); gameplay && !gameplay->IsShowFirstCollapseBanner) {
    BannerManager::Instance()->RequestBanner(false);
    gameplay->IsShowFirstCollapseBanner = true;
  }
}

void GameplayUI::AddHeroToBattle(const HeroType& type) {
  pickedCount += 1;
  playerPowerSum += type.Power();
  ShowPowerSum();
  ShowPickCounter();
}

// Exact inverse of AddHeroToBattle for the counters and their labels. Slot, card and hero are not
// touched here.
void GameplayUI::RemoveHeroBattle(const HeroType& type) {
  pickedCount -= 1;
  playerPowerSum -= type.Power();
  ShowPowerSum();
  ShowPickCounter();
}

void GameplayUI::OnHeroPlaced(Hero* /*hero*/) {
  SlotManager* slots = slotManager.Get();
  if (!slots) return;
  // Either condition ends the picking. With 5 open slots and 3 cards, the third placement leaves
  // the slots unfilled but every card placed. This relies on the card being marked as placed
  // before Place is called.
  if (!slots->IsFull() && !IsAllHeroPlaced()) return;
  if (engine::Button* b = fightButton.Get()) b->gameObject()->SetActive(true);
  // Drops an earlier pending call so that at most one is waiting.
  repickDelayTween.Kill();
  // The delayed call holds a handle instead of this, so it does nothing if the screen is destroyed
  // within the half second.
  engine::Handle<GameplayUI> self(this);
  repickDelayTween = engine::Tween::DelayedCall(0.5f, [self] {
    if (GameplayUI* ui = self.Get())
      if (engine::Button* b = ui->repickButton.Get()) b->gameObject()->SetActive(true);
  });
  if (engine::CanvasGroup* g = UiSelectHeroGroup.Get()) g->gameObject()->SetActive(false);
  HideBackButton();
}

void GameplayUI::HideBackButton() {
  engine::Button* b = backButton.Get();
  if (!b) return;
  engine::Handle<engine::GameObject> back(b->gameObject());
  // With a canvas group the button is switched off only after the fade has ended; without one it
  // goes at once.
  if (auto* group = b->GetComponent<engine::CanvasGroup>()) {
    engine::Tween::Fade(group, 0, 0.25f).OnComplete([back] {
      if (engine::GameObject* g = back.Get()) g->SetActive(false);
    });
  } else {
    b->gameObject()->SetActive(false);
  }
}

void GameplayUI::ShowBackButton() {
  engine::Button* b = backButton.Get();
  if (!b) return;
  b->gameObject()->SetActive(true);
  if (auto* group = b->GetComponent<engine::CanvasGroup>()) {
    // A fade-out still running must be stopped first, because its completion would switch the
    // button off again.
    engine::Tween::Kill(group);
    engine::Tween::Fade(group, 1, 0.25f);
  }
}

// Returns the screen to its state before the first pick. PickMax is kept, so slots opened by video
// still count.
void GameplayUI::OnRepickClicked() {
  pickedCount = 0;
  playerPowerSum = 0;
  ShowPowerSum();
  if (SlotManager* slots = slotManager.Get()) slots->Refresh();
  for (auto& h : uiBattleHeroItems) {
    if (UIBattleHeroItem* c = h.Get()) {
      c->Refresh();
      c->gameObject()->SetActive(true);
    }
  }
  if (UiVsPower* p = uiVsPower.Get()) p->Refresh();
  if (engine::Button* b = fightButton.Get()) b->gameObject()->SetActive(false);
  if (engine::CanvasGroup* g = UiSelectHeroGroup.Get()) g->gameObject()->SetActive(true);
  // Without this, a repick button still waiting for its delay would appear after the reset.
  repickDelayTween.Kill();
  if (engine::Button* b = repickButton.Get()) b->gameObject()->SetActive(false);
  if (UnitManager* m = UnitManager::Instance()) m->Refesh();
  ShowPickCounter();
  ShowBackButton();
}

void GameplayUI::OnFightClicked() {
  FightingButtonClicked = true;
  StartRoutine(IE_Preparing());
  BannerManager::Instance()->RequestBanner(false);
  // A fight started within the half second would otherwise get the repick button in the middle of
  // the battle.
  repickDelayTween.Kill();
  if (engine::Button* b = repickButton.Get()) b->gameObject()->SetActive(false);
  Analytic::Instance()->BattleStartButtonClick();
}

// Each widget is optional: a missing one skips its step and the sequence still reaches the Playing
// state.
engine::Routine GameplayUI::IE_Preparing() {
  if (engine::Button* b = fightButton.Get()) b->gameObject()->SetActive(false);
  // The sums taken here become the full mark of the health bars, so this has to come after the
  // last placement and before the first damage.
  if (game::VsHealthBarUI* bars = VsHealthBarUI.Get()) bars->UpdateHelthData();
  if (SlotManager* slots = slotManager.Get()) slots->gameObject()->SetActive(false);
  if (UiVsPower* p = uiVsPower.Get()) p->gameObject()->SetActive(false);
  // The popup is offered from level 3 on.
  if (Profile::Instance()->UserData().Level > 2) {
    if (game::SkillPopup* popup = SkillPopup.Get()) {
      popup->Show();
      engine::Handle<game::SkillPopup> shown(popup);
      // A popup that is destroyed also ends the wait; otherwise the battle would never start.
      co_await engine::Wait::Until([shown] { return !shown || shown->IsComplete(); });
    }
  }
  if (game::VsHealthBarUI* bars = VsHealthBarUI.Get()) {
    engine::Routine fadeIn = bars->FadeInRoutine(0.5f);
    co_await std::move(fadeIn);
  }
  // Comes last, so play begins only after the skill choice and the bars' slide-in.
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->ChangeState(GameplayStateKey::Playing);
}

void GameplayUI::OnBackClicked() { BettwenLoading::Instance()->Load("Merge"); }

void GameplayUI::FadeOutUI() {
  if (game::VsHealthBarUI* bars = VsHealthBarUI.Get()) bars->FadeOut();
  if (game::SkillPopup* popup = SkillPopup.Get()) popup->FadeOut();
}

}  // namespace game
