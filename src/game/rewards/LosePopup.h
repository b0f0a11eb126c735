#pragma once
// The defeat popup shown by the battle's lose state: replay the level or go home, each behind an
// interstitial. A player left with two animals or fewer gets one more as a consolation, granted when
// the popup is first shown.
#include "game/data/GameTypes.h"
#include "game/rewards/Popup.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LosePopup : public Popup {
 public:
  engine::Handle<engine::Button> replayButton;
  engine::Handle<engine::Button> homeButton;
  engine::Handle<engine::Text> animalNameText;
  engine::Handle<engine::Transform> holder;
  // The card around the consolation animal, hidden with its label when there is none (optional).
  engine::Handle<engine::GameObject> consolationGroup;
  AnimalType rewardAnimal = AnimalType::Crab;

  void OnReplayButtonClicked();
  void OnHomeButtonClicked();

 protected:
  void Init() override;
};

}  // namespace game
