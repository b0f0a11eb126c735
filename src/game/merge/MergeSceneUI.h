#pragma once
// The home screen: animal and hero cards in two tabs, the two merge machines, the merge, the new hero's
// presentation and the way on to the battle. Owns the MergeState machine (animal tab, hero tab, success).
// Nothing reaches the profile before a merge completes: models in a machine are only a selection.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/data/GameTypes.h"
#include "game/foundation/KordoStateMachine.h"
#include "game/merge/HeroType.h"

#include <map>
#include <vector>

namespace engine {
class Button;
class GameObject;
class ImpulseSource;
class Transform;
}  // namespace engine

namespace game {

class DisplayHeroInfo;
class MergeItem;
class MergeMachine;
class Popup;
class RewardConfirmPopup;
class TabSelector;
class UIAnimalItem;
class UIHeroItem;

class MergeSceneUI : public foundation::KordoStateMachine<MergeState, MergeSceneUI> {
 public:
  static inline engine::Event<> OnMergeClicked;
  engine::Handle<game::TabSelector> tabSelector;
  engine::Handle<game::Popup> SettingPopup;
  static inline engine::Handle<MergeSceneUI> Instance;
  engine::Handle<engine::Transform> mergeItemHolder;
  std::vector<AnimalType> mergeItemTypes;
  engine::Handle<UIAnimalItem> uiMergeItemTemplate;
  engine::Handle<engine::Transform> heorItemHolder;
  engine::Handle<UIHeroItem> uiHeroItemTemplate;
  engine::Handle<engine::Button> mergeButton;
  engine::Handle<engine::Button> settingButton;
  engine::Handle<engine::Button> fightingButton;
  engine::Handle<engine::Button> backButton;
  std::map<AnimalType, engine::Handle<UIAnimalItem>> uiMergeItemDic;
  engine::Handle<MergeMachine> animalMergeMachine;
  engine::Handle<MergeMachine> heroMergeMachine;
  engine::Handle<MergeMachine> currentMachine;
  std::vector<engine::Handle<UIHeroItem>> uiHeroItems;
  std::vector<engine::Handle<UIAnimalItem>> uiAnimalItems;
  engine::Handle<engine::GameObject> animalNewIcon;
  engine::Handle<engine::GameObject> heroNewIcon;
  engine::Handle<engine::GameObject> mergeGroupUI;
  engine::Handle<game::DisplayHeroInfo> displayHeroInfo;
  engine::Handle<engine::Transform> mergeHero;
  engine::Handle<engine::ImpulseSource> shakeSource;
  engine::Handle<game::RewardConfirmPopup> RewardConfirmPopup;

  bool IsMereingAnimal() const;

  void AddHero(const HeroType& newHero);
  void ResetMachines();
  void UpdateNew();
  void CheckDisplayPlayButton();
  bool ShowBackButton() const;
  int GetSumAnimals() const;
  int GetSumHeros() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void MakeAnimalCards();
  void MakeHeroCards();
  UIHeroItem* InsertHeroCard(const HeroType& hero);
  void SortHeroCards();
  void OnAnimalCardUsed(UIAnimalItem* card);
  void OnHeroCardUsed(UIHeroItem* card);
  // Places a copy of a card's model where the card shows it, seen from the machine's camera.
  void PlaceCopyAtCard(engine::Transform* copy, engine::Transform* cardModel) const;
  void OnLanded();
  void OnJumpOutComplete(MergeItem* item);
  void OnJumpOutStart(MergeItem* item);
  void OnMergeButtonClicked();
  void OnSettingButtonClicked();
  void OnTabClicked(int index);
  void UnblockAllHeroCards();
  engine::Routine IE_PresentHero(HeroType hero, engine::Handle<MergeMachine> machine);
  engine::Transform* MakeDisplayModel(const HeroType& hero, MergeMachine* machine);
};

}  // namespace game
