/*
 * Presents the victory rewards, two animals and a sum of coins, and moves the player on to the
 * next level. Init prepares the hidden buttons and OnEnable starts IE_Show, which grants the
 * animals while it animates and then reveals the buttons. The plain buttons and a paid-out video
 * meet in CollectAndNext, which goes through PayCoins to NextLevel. The flags completed and
 * leaving let those last steps happen once, while hurried shortens the waits made through Play and
 * Pause.
 */
#include "game/rewards/WinPopup.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "game/flow/BettwenLoading.h"
#include "game/ads/BannerManager.h"
#include "game/analytics/Analytic.h"
#include "game/battle/Cage.h"
#include "game/battle/Gameplay.h"
#include "game/battle/Level.h"
#include "game/data/FixDisplayData.h"
#include "game/data/Profile.h"
#include "game/flow/SoundManager.h"
#include "game/foundation/KordoUtils.h"
#include "game/merge/MergeServices.h"
#include "game/rewards/UICoinCollect.h"
#include "game/rewards/UIRewardAnimal.h"

#include <string>
#include <vector>

namespace game {
namespace {

// This helper and SetShown accept null, so a scene may leave a button or tile unset.
void SetScale(engine::Component* c, float s) {
  if (c) c->transform()->SetLocalScale(engine::Vec3(s));
}

void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

// Up to 1.15 and back, 0.5 s in all.
engine::TweenHandle Pulse(engine::Transform* t) {
  return engine::Tween::Scale(t, 1.15f, 0.25f).SetEase(engine::Ease::OutBack).SetLoops(2, engine::LoopType::Yoyo);
}

int PlayerLevel() { return Profile::Instance()->UserData().Level; }

}  // namespace

Popup* WinPopup::Show() {
  gameObject()->SetActive(true);
  return Popup::Show();
}

void WinPopup::Init() {
  if (auto* b = rewardButton.Get()) b->onClick.Add(this, [this] { OnRewardButtonClicked(); });
  if (auto* b = nothankButton.Get()) b->onClick.Add(this, [this] { OnNoThankButtonClicked(); });
  if (auto* b = nothankButtonLevel1.Get()) b->onClick.Add(this, [this] { OnNoThankButtonLevel1Clicked(); });
  if (auto* b = hurryButton.Get()) b->onClick.Add(this, [this] { Hurry(); });

  // The sum is a multiple of 50, so the division by 10 in CollectAndNext leaves no remainder: 300
  // becomes 30 coins.
  rewardCoinAmount = 50 * engine::Random::Range(5, 8);
  if (engine::Text* t = coinText.Get()) t->text = std::to_string(rewardCoinAmount);

  SetScale(rewardAnimal1.Get(), 1);
  SetScale(rewardAnimal2.Get(), 1);
  SetScale(rewardButton.Get(), 0);
  SetShown(rewardButton.Get(), true);
  SetShown(nothankButtonLevel1.Get(), true);
  SetScale(nothankButtonLevel1.Get(), 0);
  SetScale(nothankButton.Get(), 0);
  if (engine::GameObject* g = cageGroup.Get()) g->SetActive(false);

  // The popup is created on its first activation, just before it goes live.
  showPending = true;
  // If the object is live already, the show starts here; otherwise the next OnEnable starts it.
  // showPending keeps it to one start per Init.
  if (IsLive()) OnEnable();
}

void WinPopup::OnEnable() {
  if (!showPending) return;
  showPending = false;
  StartRoutine(IE_Show());
}

// Levels count from 1 and the table from 0, so level 1 reads entry 0. A level outside the table
// gets a random animal instead.
AnimalType WinPopup::GetAnimal1() {
  const auto& levels = FixDisplayData::Instance()->levels;
  int level = PlayerLevel();
  if (level < 1 || static_cast<int>(levels.size()) < level) return GetRandomAnimalType();
  return levels[static_cast<size_t>(level - 1)].Animal1;
}

AnimalType WinPopup::GetAnimal2() {
  const auto& levels = FixDisplayData::Instance()->levels;
  int level = PlayerLevel();
  if (level < 1 || static_cast<int>(levels.size()) < level) return GetRandomAnimalType();
  return levels[static_cast<size_t>(level - 1)].Animal2;
}

// Draws evenly among the kinds that have an entry in the player's animal counts, whatever the
// count is, and falls back to Crab when there are no entries.
AnimalType WinPopup::GetRandomAnimalType() {
  std::vector<AnimalType> kinds;
  for (const auto& [type, count] : Profile::Instance()->UserData().animalNumberDic) kinds.push_back(type);
  if (kinds.empty()) return AnimalType::Crab;
  return foundation::KordoUtils::GetRandom(kinds);
}

engine::Routine WinPopup::IE_Show() {
  // Both picks are stored because the video bonus and the claim use them again; a second draw past
  // the end of the table could give a different animal.
  rewardAnimalType1 = GetAnimal1();
  if (UIRewardAnimal* tile = rewardAnimal1.Get()) tile->Init(rewardAnimalType1);
  rewardAnimalType2 = GetAnimal2();
  if (UIRewardAnimal* tile = rewardAnimal2.Get()) tile->Init(rewardAnimalType2);
  Analytic::Instance()->OpenWinPopup();

  engine::Transform* content = popupAnimation ? popupAnimation->Content() : nullptr;
  if (battle::Level::HaveUnlockAnimal()) {
    // The popup's content stays hidden while the cage scene plays, and is turned on again below
    // whether or not there was one.
    if (content) content->gameObject()->SetActive(false);
    Profile::Instance()->UnlockAnimal(rewardAnimalType2);
    if (UIRewardAnimal* tile = rewardAnimal2.Get()) tile->ActiveNew();
    co_await engine::Wait::ForRoutine(StartRoutine(IE_Cage()));
  }
  if (content) content->gameObject()->SetActive(true);

  co_await Pause(0.35);

  // The animals are granted during the show, not on collect, so the buttons only decide about the
  // coins and the video's extra pair.
  Profile::Instance()->AddAnimal(rewardAnimalType1, 1);
  BannerManager::Instance()->RequestBanner(false);
  SoundManager::Instance()->PlayOneShot("ItemPop");
  if (UIRewardAnimal* tile = rewardAnimal1.Get()) co_await Play(Pulse(tile->transform()));

  Profile::Instance()->AddAnimal(rewardAnimalType2, 1);
  SoundManager::Instance()->PlayOneShot("ItemPop");
  if (UIRewardAnimal* tile = rewardAnimal2.Get()) co_await Play(Pulse(tile->transform()));

  if (engine::Text* t = coinText.Get()) co_await Play(Pulse(t->transform()));

  // CollectAndNext passes these counts on: 1 of each after the plain show, 2 after a paid-out
  // video.
  ++animal1CollectNumber;
  ++animal2CollectNumber;

  if (PlayerLevel() == 1) {
    // No video offer on the first level.
    if (engine::Button* b = nothankButtonLevel1.Get()) co_await Play(engine::Tween::Scale(b->transform(), 1.0f, 0.5f));
    showFinished = true;
    co_return;
  }
  if (engine::Button* b = rewardButton.Get()) {
    b->gameObject()->SetActive(true);
    co_await Play(engine::Tween::Scale(b->transform(), 1.0f, 0.25f));
  }
  // The plain collect waits its two seconds whatever: the video offer is the first thing seen.
  co_await engine::Wait::Seconds(2);
  // A video may have paid out during the two seconds, and the plain collect must not appear after
  // that.
  if (!completed) {
    if (engine::Button* b = nothankButton.Get()) {
      b->gameObject()->SetActive(true);
      engine::Tween::Scale(b->transform(), 1.0f, 0.25f);
    }
  }
  showFinished = true;
}

engine::Routine WinPopup::IE_Cage() {
  Cage* c = cage.Get();
  engine::Transform* h = cageHolder.Get();
  if (!c || !h) co_return;  // a scene without the cage scene goes straight on
  battle::Level fallback;
  // Without a running game or level, a default-made Level supplies the animal for the cage.
  const battle::Level* level = Gameplay::Instance() && Gameplay::Instance()->Level() ? Gameplay::Instance()->Level() : &fallback;
  c->Init(level->GetUnlockAnimalType(), true);
  SetShown(nothankButton.Get(), false);
  if (engine::GameObject* g = cageGroup.Get()) g->SetActive(true);

  // The holder's own scale is kept as the tween's goal before it is set to zero.
  engine::Vec3 scale = h->localScale();
  h->SetLocalScale(engine::Vec3(0));
  co_await Play(engine::Tween::Scale(h, scale, 1.0f));
  // 1080 degrees is three full turns about the vertical axis, added to the current rotation.
  co_await Play(engine::Tween::LocalRotate(h, {0, 1080, 0}, 1.0f, engine::RotateMode::FastBeyond360)
                    .SetRelative()
                    .SetEase(engine::Ease::InOutSine));
  c->Break();
  // The freed animal stays on the canvas with the cage scene instead of dropping out of the UI.
  if (engine::Transform* m = c->model.Get()) m->SetParent(h, true);
  co_await Pause(3);
  if (engine::GameObject* g = cageGroup.Get()) g->SetActive(false);
}

// Finishes the tween now playing and leaves hurried set, so later calls of Play complete at once
// and pauses end early. It works once, and only until the show has finished.
void WinPopup::Hurry() {
  if (showFinished || hurried) return;
  hurried = true;
  if (engine::GameObject* g = hurryHint.Get()) g->SetActive(false);
  if (playing.IsActive()) playing.Complete();
}

// Remembers the tween so that Hurry can complete it midway. One tween is held at a time, which
// suits the show because it awaits each call before making the next.
engine::WaitFor WinPopup::Play(engine::TweenHandle tween) {
  playing = tween;
  if (hurried) tween.Complete();
  return engine::Wait::ForTween(tween);
}

engine::WaitFor WinPopup::Pause(double seconds) {
  // The end time is a member that the wait reads afresh, so a second pause begun during the first
  // would move the first one's end. IE_Show avoids that by waiting for IE_Cage to end.
  pauseEnd = engine::Time::time() + seconds;
  return engine::Wait::Until([this] { return hurried || engine::Time::time() >= pauseEnd; });
}

// completed is tested here and again at payout, since the player may take the plain collect in
// between. The handle covers a popup destroyed before the video reports back.
void WinPopup::OnRewardButtonClicked() {
  if (completed) return;
  Analytic::Instance()->ClickClaimX2();
  engine::Handle<WinPopup> self(this);
  Ads::Instance()->ShowVideoReward(
      [self] {
        if (WinPopup* popup = self.Get()) popup->OnVideoReward();
      },
      "video_x2pvp");
}

void WinPopup::OnVideoReward() {
  // A video that pays out after a collect has started grants nothing more.
  if (completed) return;
  SetShown(rewardButton.Get(), false);
  SetShown(nothankButton.Get(), false);
  // With a sum of 300 this pays 600. The show has already granted one of each animal, so one more
  // of each makes the double.
  int doubled = 2 * rewardCoinAmount;
  if (engine::Text* t = coinText.Get()) t->text = std::to_string(doubled);
  Profile::Instance()->AddAnimal(rewardAnimalType1, 1);
  Profile::Instance()->AddAnimal(rewardAnimalType2, 1);
  ++animal1CollectNumber;
  ++animal2CollectNumber;
  // The counts must be raised before this call, which hands them to ClaimItem.
  CollectAndNext(doubled);
  Analytic::Instance()->CompleteClaimX2();
  if (UIRewardAnimal* tile = rewardAnimal1.Get()) tile->ShowX2();
  if (UIRewardAnimal* tile = rewardAnimal2.Get()) tile->ShowX2();
  SetShown(nothankButton.Get(), false);
}

void WinPopup::OnNoThankButtonClicked() {
  SetShown(nothankButton.Get(), false);
  CollectAndNext(rewardCoinAmount);
}

void WinPopup::OnNoThankButtonLevel1Clicked() {
  SetShown(nothankButtonLevel1.Get(), false);
  CollectAndNext(rewardCoinAmount);
}

void WinPopup::CollectAndNext(int coinAmmount) {
  if (completed) return;
  // Set before any coins are paid, so another button press or a late video finds the collect
  // already taken.
  completed = true;
  PayCoins(coinAmmount / 10);
  Analytic::Instance()->BattleEnd(true, coinAmmount);
  mergeservices::ClaimItem(rewardAnimalType1, animal1CollectNumber, ItemAnimalFrom::Battle);
  mergeservices::ClaimItem(rewardAnimalType2, animal2CollectNumber, ItemAnimalFrom::Battle);
}

// The coins fly into the balance one by one; the level moves on after the last one. A scene without
// flying coins pays the sum at once.
void WinPopup::PayCoins(int coins) {
  engine::Handle<WinPopup> self(this);
  // Goes through a handle because the coins land seconds later, when the popup may be gone.
  auto next = [self] {
    if (WinPopup* popup = self.Get()) popup->NextLevel();
  };
  if (UICoinCollect* collect = UICoinCollect::Instance.Get()) {
    collect->Collect(coins, coinValue, next);
    return;
  }
  Profile* profile = Profile::Instance();
  profile->SetCoinAmount(profile->CoinAmount() + coins * coinValue);
  NextLevel();
}

void WinPopup::NextLevel() {
  if (leaving) return;  // the level moves on once per victory
  leaving = true;
  Profile::Instance()->UserData().Level += 1;
  // The new level is stored and a save requested before the ad, so neither depends on the ad's
  // callback; only the change to the merge scene waits for it.
  Profile::Instance()->RequestSave();
  Ads::Instance()->ShowInterstitial([] { BettwenLoading::Instance()->Load("Merge"); }, "inter");
  Analytic::Instance()->UpdateLevelProperty(Profile::Instance()->UserData().Level);
}

}  // namespace game
