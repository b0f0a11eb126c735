#pragma once
// The victory popup shown by the battle's win state. It grants the level's two animals and 250, 300 or
// 350 coins, frees a new animal kind from its cage on the levels that unlock one, offers to double the
// reward for a rewarded video, then pays the coins in, advances the level and goes home through an
// interstitial. Only the first collect pays; every later tap or late video grants nothing.
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "game/data/GameTypes.h"
#include "game/rewards/Popup.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Cage;
class UIRewardAnimal;

class WinPopup : public Popup {
 public:
  static constexpr int coinValue = 10;
  // The coin reward of the current victory; the battle scene resets it when it starts.
  static inline int rewardCoinAmount = 0;

  engine::Handle<engine::Text> coinText;
  engine::Handle<engine::Button> rewardButton;
  engine::Handle<engine::Button> nothankButton;
  engine::Handle<engine::Button> nothankButtonLevel1;
  engine::Handle<UIRewardAnimal> rewardAnimal1;
  engine::Handle<UIRewardAnimal> rewardAnimal2;
  AnimalType rewardAnimalType1 = AnimalType::Crab;
  AnimalType rewardAnimalType2 = AnimalType::Crab;
  engine::Handle<engine::GameObject> cageGroup;
  engine::Handle<engine::Transform> cageHolder;
  engine::Handle<Cage> cage;
  // A tap anywhere on the popup while it still presents the rewards hurries the presentation: the
  // running animation jumps to its end and the pauses are cut, every step still taken in order.
  engine::Handle<engine::Button> hurryButton;
  engine::Handle<engine::GameObject> hurryHint;  // "tap to skip", hidden once hurried
  bool completed = false;
  int animal1CollectNumber = 0;
  int animal2CollectNumber = 0;

  Popup* Show() override;
  void OnShowComplete() override {}
  void OnEnable() override;

  static AnimalType GetAnimal1();
  static AnimalType GetAnimal2();
  // One of the kinds the player has a count for, drawn uniformly; Crab when there is none.
  static AnimalType GetRandomAnimalType();

  void OnRewardButtonClicked();
  void OnNoThankButtonClicked();
  void OnNoThankButtonLevel1Clicked();
  void CollectAndNext(int coinAmmount);
  void NextLevel();
  void CompleteWin() { NextLevel(); }
  void TestShow() { Show(); }

  // The show routine has granted both animals and offered its buttons.
  bool ShowFinished() const { return showFinished; }
  void Hurry();
  bool Hurried() const { return hurried; }

 protected:
  void Init() override;

 private:
  engine::Routine IE_Show();
  engine::Routine IE_Cage();
  void OnVideoReward();
  void PayCoins(int coins);
  // The show routine's waits, both cut short by Hurry.
  engine::WaitFor Play(engine::TweenHandle tween);
  engine::WaitFor Pause(double seconds);

  bool showPending = false;  // Init ran while the popup was not yet live
  bool showFinished = false;
  bool leaving = false;
  bool hurried = false;
  engine::TweenHandle playing;
  double pauseEnd = 0;
};

}  // namespace game
