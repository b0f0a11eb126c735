/*
 * Holds the widgets, cards and counters of the pick phase in one component, reached through
 * Instance(), which is null while no screen is registered. Button taps, placements and slot
 * unlocks change the counters, and the labels are rewritten from them. Work that outlasts a single
 * call sits in repickDelayTween and in the preparation coroutine.
 */
#pragma once
// The battle preparation screen: hero cards strongest first; a tap places the hero on the next free
// slot; once the slots or the cards run out the fight button appears (repick half a second later).
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "game/merge/HeroType.h"

#include <vector>

namespace engine {
class Transform;
class Text;
class Button;
class CanvasGroup;
}  // namespace engine

namespace game {

class UIBattleHeroItem;
class SlotManager;
class UiVsPower;
class SkillPopup;
class WinPopup;
class LosePopup;
class VsHealthBarUI;
class Hero;

class GameplayUI : public engine::Behaviour {
 public:
  static GameplayUI* Instance() { return instance.Get(); }
  // Shared by all screens: set by a fight click and cleared when the next screen is created.
  static inline bool FightingButtonClicked = false;

  engine::Handle<engine::Transform> uiHeroHolder;
  engine::Handle<UIBattleHeroItem> uiHeroItemTemplate;
  engine::Handle<engine::Text> characterSelectText;
  engine::Handle<engine::Button> repickButton;
  engine::Handle<engine::Button> fightButton;
  engine::Handle<engine::Button> backButton;
  int playerLayer = 0;
  engine::Handle<game::SlotManager> slotManager;
  engine::Handle<game::UiVsPower> uiVsPower;
  // Some handles bear the name of their own type and hide it inside the class, so code here must
  // write game::SkillPopup for the type.
  engine::Handle<game::SkillPopup> SkillPopup;
  engine::Handle<game::WinPopup> WinPopup;
  engine::Handle<game::LosePopup> LosePopup;
  // Summed over the cards while they are made; the upper limit for PickMax.
  int owneredHeroCount = 0;
  // Only shown in the counter. What stops a tap is a full slot manager or a card already placed.
  int PickMax = 0;
  int pickedCount = 0;
  int playerPowerSum = 0;
  std::vector<engine::Handle<UIBattleHeroItem>> uiBattleHeroItems;
  engine::Handle<engine::CanvasGroup> UiSelectHeroGroup;
  engine::Handle<game::VsHealthBarUI> VsHealthBarUI;
  // Kill it wherever the repick button is hidden, or the button comes back by itself.
  engine::TweenHandle repickDelayTween;

  void FadeOutUI();
  void HideBackButton();
  void ShowBackButton();
  void AddHeroToBattle(const HeroType& type);
  void RemoveHeroBattle(const HeroType& type);
  bool IsAllHeroPlaced() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnDestroy() override;

  void OnRepickClicked();
  void OnFightClicked();
  void OnBackClicked();

 private:
  void MakeCards();
  void OnCardClicked(UIBattleHeroItem* card);
  void OnHeroPlaced(Hero* hero);
  void OnUnlockByAds();
  void ShowPickCounter();
  void ShowPowerSum();
  engine::Routine IE_Preparing();
  static inline engine::Handle<GameplayUI> instance;
};

}  // namespace game
