/*
 * Holds the single steps of the merge screen and battle tutorials. Most share one pattern: OnStart
 * resets a flag, subscribes and aims the hand, the event's callback only records what happened,
 * and OnStepUpdate turns that into a result when the sequence polls it. Subscriptions are keyed by
 * the step and removed before they are added, so a step started again after UnDo still hears each
 * event once. Steps that subscribe also let go in OnDestroy, because a callback holding a
 * destroyed step must not be called. The others read the machine or the units directly.
 */
#include "game/flow/TutorialSteps.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "game/battle/SlotManager.h"
#include "game/battle/UnitManager.h"
#include "game/battle_ui/GameplayUI.h"
#include "game/battle_ui/UIBattleHeroItem.h"
#include "game/data/Profile.h"
#include "game/flow/TutorialHand.h"
#include "game/merge/MergeMachine.h"
#include "game/merge/MergeSceneUI.h"
#include "game/merge/MergeSuccess.h"
#include "game/merge/UIAnimalItem.h"
#include "game/merge/UIHeroItem.h"

#include <algorithm>

namespace game {
namespace {

// False for a lost object as well as for one hidden by itself or by a parent.
template <typename T>
bool Shown(const engine::Handle<T>& h) {
  const T* c = h.Get();
  return c && c->gameObject()->activeInHierarchy();
}

// Does nothing when the hand or the target is missing, so callers can pass Get() unchecked; the
// hand then keeps its earlier target.
void Point(const engine::Handle<TutorialHand>& hand, engine::Component* target, const HandPlacement& at) {
  if (TutorialHand* h = hand.Get(); h && target) h->PlaceAt(target->transform(), at.offset, at.pointDown);
}

MergeSceneUI* Screen() { return MergeSceneUI::Instance.Get(); }

}  // namespace

// --- StepPick3Animals -------------------------------------------------------------------------------

void StepPick3Animals::OnStart() {
  // Must come before the handles are cleared: Listen reaches the cards through them, and callbacks
  // on the old cards would otherwise stay behind.
  Listen(false);
  animal1 = animal2 = animal3 = nullptr;
  picked.clear();
  if (MergeSceneUI* screen = Screen()) {
    const auto& items = screen->uiAnimalItems;
    // Too few cards is logged but not fatal. The handles left null are skipped by Listen and count
    // as 0 in NextItem.
    if (items.size() < 3) engine::Log::Errorf("tutorial: picking three animals needs three animal cards, the screen has {}", items.size());
    if (items.size() > 0) animal1 = items[0];
    if (items.size() > 1) animal2 = items[1];
    if (items.size() > 2) animal3 = items[2];
  }
  Listen(true);
  ShowHand(true);
  PlaceHand();
}

// Picks the card to point at from the counts left, holding back the second animal's last one until
// the third is used up. Counts 1, 2, 1 give the first animal; 0, 2, 1 the second; 0, 1, 1 the
// third; and 0, 1, 0 the second again.
UIAnimalItem* StepPick3Animals::NextItem() const {
  auto left = [](const engine::Handle<UIAnimalItem>& h) { return h ? h->number : 0; };
  if (left(animal1) > 0) return animal1.Get();
  if (left(animal2) > 1) return animal2.Get();
  if (left(animal3) > 0) return animal3.Get();
  if (left(animal2) > 0) return animal2.Get();
  return nullptr;
}

void StepPick3Animals::PlaceHand() {
  if (UIAnimalItem* item = NextItem()) Point(hand, item, placement);
}

void StepPick3Animals::Listen(bool on) {
  for (UIAnimalItem* item : {animal1.Get(), animal2.Get(), animal3.Get()}) {
    if (!item) continue;
    // Removed even when turning on, since a doubled callback would count one tap as two animals.
    item->OnUse.Remove(this);
    item->OnBack.Remove(this);
    if (!on) continue;
    item->OnUse.Add(this, [this](UIAnimalItem* card) {
      // One entry per use, so a card used twice is listed twice.
      picked.emplace_back(card);
      PlaceHand();
    });
    item->OnBack.Add(this, [this](UIAnimalItem* card) {
      auto it = std::find_if(picked.begin(), picked.end(), [card](const auto& h) { return h.Get() == card; });
      // Erases a single entry: returning one animal of a card used twice leaves the other counted.
      if (it != picked.end()) picked.erase(it);
      PlaceHand();
    });
  }
}

TutorialStepResult StepPick3Animals::OnStepUpdate() {
  // The size is uses minus returns, so three uses and one return leave 2 and the step still runs.
  return picked.size() > 2 ? TutorialStepResult::Success : TutorialStepResult::Running;
}

void StepPick3Animals::OnEnd() {
  ShowHand(false);
  Listen(false);
}

void StepPick3Animals::OnDestroy() { Listen(false); }

// --- StepClickMergeButton ---------------------------------------------------------------------------

void StepClickMergeButton::OnStart() {
  mergeClicked = false;
  MergeSceneUI::OnMergeClicked.Remove(this);
  MergeSceneUI::OnMergeClicked.Add(this, [this] { mergeClicked = true; });
  // Aimed even if MERGE is still hidden; OnStepUpdate decides each frame whether the hand shows.
  if (MergeSceneUI* screen = Screen()) Point(hand, screen->mergeButton.Get(), placement);
}

TutorialStepResult StepClickMergeButton::OnStepUpdate() {
  MergeSceneUI* screen = Screen();
  // Follows the button frame by frame, so the hand appears with it and is hidden when the screen
  // is gone.
  ShowHand(screen && Shown(screen->mergeButton));
  return mergeClicked ? TutorialStepResult::Success : TutorialStepResult::Running;
}

void StepClickMergeButton::OnEnd() {
  // MERGE hides itself when pressed; the hand goes with it.
  ShowHand(false);
  MergeSceneUI::OnMergeClicked.Remove(this);
}

void StepClickMergeButton::OnDestroy() { MergeSceneUI::OnMergeClicked.Remove(this); }

// --- StepClickTabHero -------------------------------------------------------------------------------

void StepClickTabHero::OnStart() {
  ShowHand(true);
  clicked = false;
  // Without a tab button nothing is subscribed, and clicked stays false.
  if (engine::Button* tab = tabHeroButton.Get()) {
    tab->onClick.Remove(this);
    tab->onClick.Add(this, [this] { clicked = true; });
    Point(hand, tab, placement);
  }
}

TutorialStepResult StepClickTabHero::OnStepUpdate() { return clicked ? TutorialStepResult::Success : TutorialStepResult::Running; }

void StepClickTabHero::OnEnd() {
  ShowHand(false);
  if (engine::Button* tab = tabHeroButton.Get()) tab->onClick.Remove(this);
}

void StepClickTabHero::OnDestroy() {
  if (engine::Button* tab = tabHeroButton.Get()) tab->onClick.Remove(this);
}

// --- StepPick3Heros ---------------------------------------------------------------------------------

void StepPick3Heros::OnStart() {
  ShowHand(true);
  if (MergeSceneUI* screen = Screen())
    if (engine::Button* play = screen->fightingButton.Get()) play->gameObject()->SetActive(false);
  PlaceHand();
}

// Uses the number of heroes in the machine as the index of the next card: 0 gives the first card,
// 1 the second, 2 the third, and from 3 on there is nothing to point at. If that card cannot be
// used, the first available one in the list is taken instead.
UIHeroItem* StepPick3Heros::NextItem() const {
  MergeSceneUI* screen = Screen();
  const MergeMachine* machine = heroMachine.Get();
  if (!screen || !machine) return nullptr;
  const int n = machine->currentCount();
  if (n > 2) return nullptr;
  auto available = [](const UIHeroItem* card) {
    return card && !card->isMerged && card->number > 0 && !card->sameRankSelectBlocking;
  };
  const auto& cards = screen->uiHeroItems;
  if (n < static_cast<int>(cards.size()) && available(cards[static_cast<size_t>(n)].Get())) return cards[static_cast<size_t>(n)].Get();
  // The card at that place went into the machine out of turn, or is of another rank: the hand moves on
  // to a card that can still go, so it never points at nothing.
  for (const auto& c : cards)
    if (available(c.Get())) return c.Get();
  return nullptr;
}

void StepPick3Heros::PlaceHand() {
  if (UIHeroItem* card = NextItem()) Point(hand, card, placement);
}

// Reads the machine instead of events. The full test comes before the tab test, so a machine that
// is already full succeeds even if the player has just changed tabs.
TutorialStepResult StepPick3Heros::OnStepUpdate() {
  MergeMachine* machine = heroMachine.Get();
  if (!machine) return TutorialStepResult::Running;
  if (machine->IsFull()) return TutorialStepResult::Success;
  MergeSceneUI* screen = Screen();
  if (screen && screen->currentMachine != heroMachine) {
    // Back on the animal tab: the hand goes back to the HEROES tab. PLAY comes back meanwhile unless a
    // machine is busy (then MERGE has its place).
    if (MergeMachine* current = screen->currentMachine.Get(); current && current->GetJumpInCount() == 0 && !current->IsMerging)
      screen->CheckDisplayPlayButton();
    return TutorialStepResult::UnDo;
  }
  // The hand is hidden while a hero is still jumping in, then aimed afresh each frame, so it keeps
  // up with cards added or taken back.
  if (machine->JumpingInCount() == 0) {
    ShowHand(true);
    PlaceHand();
  } else {
    ShowHand(false);
  }
  return TutorialStepResult::Running;
}

void StepPick3Heros::OnEnd() { ShowHand(false); }

// --- StepClickPlay ----------------------------------------------------------------------------------

void StepClickPlay::OnStart() {
  clicked = false;
  // The event belongs to the class and not to one object, so this entry stays until it is removed
  // by key.
  MergeSuccess::OnPlayClicked.Remove(this);
  MergeSuccess::OnPlayClicked.Add(this, [this] { clicked = true; });
  if (MergeSceneUI* screen = Screen()) Point(hand, screen->fightingButton.Get(), placement);
}

TutorialStepResult StepClickPlay::OnStepUpdate() {
  MergeSceneUI* screen = Screen();
  // Shown only while PLAY is on screen, whatever was aimed at in OnStart.
  ShowHand(screen && Shown(screen->fightingButton));
  return clicked ? TutorialStepResult::Success : TutorialStepResult::Running;
}

void StepClickPlay::OnEnd() {
  ShowHand(false);
  MergeSuccess::OnPlayClicked.Remove(this);
}

void StepClickPlay::OnDestroy() { MergeSuccess::OnPlayClicked.Remove(this); }

// --- StepBattlePickHero -----------------------------------------------------------------------------

void StepBattlePickHero::OnStart() {
  // Subscribed before the card check below, so a hero placed without the hand's help still
  // completes the step.
  SlotManager::OnHeroPlaced.Remove(this);
  SlotManager::OnHeroPlaced.Add(this, [this](Hero*) { picked = true; });
  picked = false;
  ShowHand(true);
  GameplayUI* ui = GameplayUI::Instance();
  if (!ui || ui->uiBattleHeroItems.empty() || !ui->uiBattleHeroItems.front()) {
    engine::Log::Error("tutorial: placing a hero needs a hero card on the battle's preparation screen");
    // With no card to aim at, the hand would otherwise stay on its earlier target.
    ShowHand(false);
    return;
  }
  Point(hand, ui->uiBattleHeroItems.front().Get(), placement);
}

TutorialStepResult StepBattlePickHero::OnStepUpdate() { return picked ? TutorialStepResult::Success : TutorialStepResult::Running; }

void StepBattlePickHero::OnEnd() {
  ShowHand(false);
  SlotManager::OnHeroPlaced.Remove(this);
}

void StepBattlePickHero::OnDestroy() { SlotManager::OnHeroPlaced.Remove(this); }

// --- StepBattleClickFight ---------------------------------------------------------------------------

void StepBattleClickFight::OnStart() {
  ShowHand(true);
  PlaceHand();
}

// Aims at FIGHT when it is on screen, else at the first card not yet placed, with that card's own
// offset. If the first card is placed and the second is not, the hand goes to the second. When
// neither applies it stays where it was.
void StepBattleClickFight::PlaceHand() {
  GameplayUI* ui = GameplayUI::Instance();
  if (!ui) return;
  if (Shown(ui->fightButton)) {
    Point(hand, ui->fightButton.Get(), placement);
    return;
  }
  // FIGHT comes once every slot or every hero is taken: until then the hand shows the next card.
  for (const auto& h : ui->uiBattleHeroItems)
    if (UIBattleHeroItem* card = h.Get(); card && !card->placed) {
      Point(hand, card, cardPlacement);
      return;
    }
}

TutorialStepResult StepBattleClickFight::OnStepUpdate() {
  UnitManager* units = UnitManager::Instance();
  // Tested before the click: with no unit on the field there is nothing to fight with, and the
  // sequence returns to the step before.
  if (!units || units->playerUnits.empty()) return TutorialStepResult::UnDo;
  if (GameplayUI::FightingButtonClicked) return TutorialStepResult::Success;
  // Repeated every frame, because placing a hero or the arrival of FIGHT changes the target
  // without an event to this step.
  PlaceHand();
  return TutorialStepResult::Running;
}

// Hiding the hand is enough, as this step subscribes to nothing.
void StepBattleClickFight::OnEnd() { ShowHand(false); }

}  // namespace game
