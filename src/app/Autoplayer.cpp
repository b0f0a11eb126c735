#include "app/Autoplayer.h"

#include "app/SkillPolicy.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SceneQuery.h"
#include "game/battle/Gameplay.h"
#include "game/battle/Slot.h"
#include "game/battle/SlotManager.h"
#include "game/battle_ui/GameplayUI.h"
#include "game/battle_ui/UIBattleHeroItem.h"
#include "game/data/Profile.h"
#include "game/flow/BettwenLoading.h"
#include "game/merge/MergeMachine.h"
#include "game/merge/MergeSceneUI.h"
#include "game/merge/TabSelector.h"
#include "game/merge/UIAnimalItem.h"
#include "game/merge/UIHeroItem.h"
#include "game/rewards/LosePopup.h"
#include "game/rewards/RewardConfirmPopup.h"
#include "game/rewards/WinPopup.h"
#include "game/skills/SkillPopup.h"
#include "platform/ads/HouseAdViews.h"
#include "platform/ads/LocalAdServer.h"

#include <map>

namespace app {
namespace {

// Frames to let a tap land (down next frame, up the one after) and its animation start.
constexpr int kSettleFrames = 12;
// How long the new hero's screen may take to offer BACK.
constexpr double kBackButtonWait = 4;
// How long a hero merge may take to get its three heroes into the machine.
constexpr double kHeroMergeWait = 8;

bool Shown(const engine::GameObject* g) { return g && !g->IsDestroyed() && g->activeInHierarchy(); }

template <typename T>
bool Shown(const engine::Handle<T>& h) {
  const T* c = h.Get();
  return c && Shown(c->gameObject());
}

// A button a finger can use: shown, interactable and grown to its size (buttons scale in). Its size is
// taken in canvas units: a window smaller than the canvas's reference scales every button down with it.
bool Usable(const engine::Button* b) {
  if (!b || !Shown(b->gameObject()) || !b->IsInteractable()) return false;
  const engine::Vec3 s = b->transform()->lossyScale();
  const engine::Canvas* canvas = engine::Canvas::RootOf(b->transform());
  const float unit = canvas && canvas->isScreenSpace() && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  return s.x > 0.5f * unit && s.y > 0.5f * unit;
}
bool Usable(const engine::Handle<engine::Button>& h) { return Usable(h.Get()); }

int AnimalsInHand() {
  int sum = 0;
  for (const auto& [type, n] : game::Profile::Instance()->UserData().animalNumberDic) sum += n;
  return sum;
}

// The rank of the lowest three heroes of one rank whose cards can still be tapped, or none.
std::optional<game::RankType> HeroTriple(const game::MergeSceneUI& screen) {
  std::map<int, int> byRank;
  for (const auto& h : screen.uiHeroItems) {
    const game::UIHeroItem* card = h.Get();
    if (card && !card->isMerged && card->number > 0 && card->Rank != game::RankType::Legendary)
      byRank[static_cast<int>(card->Rank)] += 1;
  }
  for (const auto& [rank, n] : byRank)
    if (n >= 3) return static_cast<game::RankType>(rank);
  return std::nullopt;
}

}  // namespace

bool Autoplayer::WatchAd() {
  platform::HouseAdScreen* ad = platform::LocalAdServer::Get().FullScreen();
  if (!ad) return false;
  const bool watched = ad->kind != platform::AdKind::Rewarded || ad->RewardEarned();
  engine::Vec2 p;
  if (watched && ad->CanClose() && Usable(ad->closeButton) && engine::SceneQuery::ScreenPointOf(ad->closeButton->gameObject(), p))
    engine::Input::QueueTap(p);
  return true;
}

bool Autoplayer::Tap(const engine::GameObject* g, const std::string& what) {
  engine::Vec2 p;
  if (!engine::SceneQuery::ScreenPointOf(g, p)) return false;
  engine::Input::QueueTap(p);
  waitFrames_ = kSettleFrames;
  lastAction_ = "tap " + what;
  return true;
}

std::string Autoplayer::Screen() {
  const std::string& scene = engine::SceneManager::Get().activeSceneName();
  if (const platform::HouseAdScreen* ad = platform::LocalAdServer::Get().FullScreen())
    return ad->kind == platform::AdKind::Interstitial ? "a full-screen ad" : "a rewarded video";
  if (game::BettwenLoading::HasInstance() && game::BettwenLoading::Instance()->IsTransitioning())
    return "the loading overlay on the way to \"" + game::BettwenLoading::Instance()->sceneName + "\"";
  if (game::MergeSceneUI* screen = game::MergeSceneUI::Instance.Get()) {
    if (Shown(screen->RewardConfirmPopup)) return "the home screen's animal video offer";
    switch (screen->CurrentState()) {
      case game::MergeState::MergeAnimalTab:
      case game::MergeState::MergeHeroTab: return screen->IsMereingAnimal() ? "the home screen (animal tab)" : "the home screen (hero tab)";
      case game::MergeState::MergeSuccess: return "the home screen (new hero)";
    }
  }
  if (game::GameplayUI* ui = game::GameplayUI::Instance()) {
    if (Shown(ui->WinPopup)) return "the victory popup";
    if (Shown(ui->LosePopup)) return "the defeat popup";
    if (Shown(ui->SkillPopup) && ui->SkillPopup->gameObject() && !ui->SkillPopup->isPicked) return "the skill pick";
    if (game::Gameplay* g = game::Gameplay::Instance()) {
      switch (g->CurrentState()) {
        case game::GameplayStateKey::Menu: return "the battle's preparation";
        case game::GameplayStateKey::Playing: return "the fight";
        case game::GameplayStateKey::Win: return "the battle won";
        case game::GameplayStateKey::Lose: return "the battle lost";
      }
    }
  }
  return scene.empty() ? std::string("no scene") : "the scene \"" + scene + "\"";
}

void Autoplayer::Tick() {
  const int scene = engine::SceneManager::Get().activeSceneIndex();
  if (scene != lastScene_) {
    lastScene_ = scene;
    videoAnimals_ = 0;
    heroMergeGivenUp_ = false;
    heroTabSince_ = -1;
    waitFrames_ = kSettleFrames;
  }
  // Skills are pressed the moment they are ready, whatever else is settling.
  if (game::GameplayUI::Instance()) PlaySkills(SkillPolicy::Auto);
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  // The loading overlay covers the screen from the tap until the next scene is up.
  if (engine::SceneManager::Get().IsLoading()) return;
  if (game::BettwenLoading::HasInstance() && game::BettwenLoading::Instance()->IsTransitioning()) return;
  if (WatchAd()) {
    waitFrames_ = kSettleFrames;
    lastAction_ = "watch the ad to its end";
    return;
  }
  // A collapsible banner that opened enlarged over the controls is folded first, as a player does.
  if (const engine::GameObject* fold = engine::GameObject::Find("bannerCollapseButton")) {
    Tap(fold, "the banner's fold button");
    return;
  }
  if (!PlayHome()) PlayBattle();
}

bool Autoplayer::PlayHome() {
  game::MergeSceneUI* screen = game::MergeSceneUI::Instance.Get();
  if (!screen) return false;
  if (game::RewardConfirmPopup* offer = screen->RewardConfirmPopup.Get(); offer && Shown(offer->gameObject())) {
    if (Usable(offer->rewardButton)) Tap(offer->rewardButton->gameObject(), "the animal video offer");
    return true;
  }
  game::MergeMachine* machine = screen->currentMachine.Get();
  const bool merging = machine && (machine->IsMerging || machine->GetJumpInCount() > 0);
  if (Usable(screen->mergeButton)) return Tap(screen->mergeButton->gameObject(), "MERGE"), true;
  // Heroes that will not go into the machine are given up for this visit.
  if (!screen->IsMereingAnimal()) {
    if (heroTabSince_ < 0) heroTabSince_ = engine::Time::time();
    if (engine::Time::time() - heroTabSince_ > kHeroMergeWait) heroMergeGivenUp_ = true;
  } else {
    heroTabSince_ = -1;
  }
  const std::optional<game::RankType> triple = heroMergeGivenUp_ ? std::nullopt : HeroTriple(*screen);
  const bool canMerge = AnimalsInHand() >= 3 || triple.has_value();
  if (screen->CurrentState() == game::MergeState::MergeSuccess) {
    // The new hero is shown: back to merging while a triple is left (the button comes in a moment after
    // PLAY), else on to the battle.
    if (successSince_ < 0) successSince_ = engine::Time::time();
    if (canMerge && Usable(screen->backButton)) return Tap(screen->backButton->gameObject(), "BACK"), true;
    if (canMerge && engine::Time::time() - successSince_ < kBackButtonWait) return true;
    if (Usable(screen->fightingButton)) Tap(screen->fightingButton->gameObject(), "PLAY");
    return true;
  }
  successSince_ = -1;
  if (machine && machine->IsMerging) return true;
  game::TabSelector* tabs = screen->tabSelector.Get();
  const bool animalTab = screen->IsMereingAnimal();
  if (animalTab) {
    const int inMachine = machine ? machine->GetJumpInCount() : 0;
    // Heroes first: the new hero's screen offers BACK only while animals are left to merge.
    if (inMachine == 0 && !merging && triple && tabs && tabs->tabButtons.size() > 1 && Usable(tabs->tabButtons[1]))
      return Tap(tabs->tabButtons[1]->gameObject(), "the HEROES tab"), true;
    // The animal that completes a triple may come from a video, two at most each visit.
    if (inMachine < 3 && (AnimalsInHand() + inMachine >= 3 || (AnimalsInHand() + inMachine > 0 && videoAnimals_ < 2))) {
      game::UIAnimalItem* best = nullptr;
      game::UIAnimalItem* empty = nullptr;
      for (const auto& h : screen->uiAnimalItems) {
        game::UIAnimalItem* card = h.Get();
        if (!card || !Shown(card->gameObject()) || card->isLock()) continue;
        if (card->number > 0 && (!best || card->number > best->number)) best = card;
        if (card->number == 0 && !empty) empty = card;
      }
      if (best) return Tap(best->gameObject(), "the animal card " + best->gameObject()->name()), true;
      if (empty && AnimalsInHand() + inMachine < 3) {
        ++videoAnimals_;
        return Tap(empty->gameObject(), "the empty animal card " + empty->gameObject()->name()), true;
      }
    }
    if (!merging && triple && tabs && tabs->tabButtons.size() > 1 && Usable(tabs->tabButtons[1]))
      return Tap(tabs->tabButtons[1]->gameObject(), "the HEROES tab"), true;
  } else {
    // Heroes of one rank, three of the same.
    const int inMachine = machine ? machine->GetJumpInCount() : 0;
    if (inMachine < 3) {
      // Keep to the rank already in the machine: cards of other ranks are blocked.
      if (inMachine == 0) heroRank_ = triple;
      const std::optional<game::RankType> rank = heroRank_;
      if (rank) {
        for (const auto& h : screen->uiHeroItems) {
          game::UIHeroItem* card = h.Get();
          if (!card || card->Rank != *rank || card->isMerged || card->number <= 0 || !Usable(card->mButton)) continue;
          return Tap(card->gameObject(), "a hero card"), true;
        }
      }
    }
    if (!merging && AnimalsInHand() >= 3 && tabs && !tabs->tabButtons.empty() && Usable(tabs->tabButtons[0]))
      return Tap(tabs->tabButtons[0]->gameObject(), "the ANIMALS tab"), true;
  }
  if (!merging && !canMerge && Usable(screen->fightingButton)) Tap(screen->fightingButton->gameObject(), "PLAY");
  return true;
}

bool Autoplayer::PlayBattle() {
  game::GameplayUI* ui = game::GameplayUI::Instance();
  if (!ui) return false;
  if (game::WinPopup* win = ui->WinPopup.Get(); win && Shown(win->gameObject())) {
    if (win->completed) return true;
    if (Usable(win->nothankButtonLevel1)) return Tap(win->nothankButtonLevel1->gameObject(), "COLLECT"), true;
    if (Usable(win->rewardButton)) return Tap(win->rewardButton->gameObject(), "the doubled reward's video"), true;
    if (Usable(win->nothankButton)) Tap(win->nothankButton->gameObject(), "COLLECT");
    return true;
  }
  if (game::LosePopup* lose = ui->LosePopup.Get(); lose && Shown(lose->gameObject())) {
    const bool canMerge = AnimalsInHand() >= 3;
    engine::Button* next = canMerge ? lose->homeButton.Get() : lose->replayButton.Get();
    if (Usable(next)) Tap(next->gameObject(), canMerge ? "HOME" : "REPLAY");
    return true;
  }
  game::SkillPopup* skills = ui->SkillPopup.Get();
  if (skills && Shown(skills->gameObject()) && !skills->isPicked) {
    // Both skills for a video; the first free when no video is offered (PlaySkills takes it).
    if (!skills->isShowing && Usable(skills->pickAllSkillButton))
      Tap(skills->pickAllSkillButton->gameObject(), "both skills by video");
    return true;
  }
  game::Gameplay* gameplay = game::Gameplay::Instance();
  if (!gameplay || gameplay->CurrentState() != game::GameplayStateKey::Menu) return true;
  game::SlotManager* slots = ui->slotManager.Get();
  int unplaced = 0;
  for (const auto& h : ui->uiBattleHeroItems)
    if (const game::UIBattleHeroItem* card = h.Get(); card && !card->placed) ++unplaced;
  // A locked slot opens for a video when a hero is left over for it.
  if (slots && slots->PlacedCount() == 0 && unplaced > slots->UnlockCount()) {
    for (const auto& h : slots->slots) {
      game::Slot* slot = h.Get();
      if (slot && !slot->IsOwner() && slot->canWatchAds && !slot->requestUnlock)
        return Tap(slot->gameObject(), "the slot's video sign"), true;
    }
  }
  if (Usable(ui->fightButton)) return Tap(ui->fightButton->gameObject(), "FIGHT"), true;
  for (const auto& h : ui->uiBattleHeroItems) {
    game::UIBattleHeroItem* card = h.Get();
    if (card && !card->placed && Usable(card->mButton)) return Tap(card->gameObject(), "a hero card"), true;
  }
  return true;
}

}  // namespace app
