#pragma once
// The merge screen's offer of one animal for a rewarded video, opened by an empty animal card. The
// callback hears true once the video paid out, false when the player closed the offer.
#include "engine/Component.h"
#include "engine/Object.h"
#include "game/data/GameTypes.h"

#include <functional>
#include <map>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class RewardConfirmPopup : public engine::Behaviour {
 public:
  engine::Handle<engine::Button> rewardButton;
  engine::Handle<engine::Button> closeButton;
  engine::Handle<engine::Transform> holder;
  std::map<AnimalType, engine::Handle<engine::GameObject>> animals;
  std::vector<AnimalType> animalTypes{kAllAnimals.begin(), kAllAnimals.end()};
  std::function<void(bool)> action;
  bool isInited = false;
  float scale = 1;

  void Init();
  void Show(AnimalType type, std::function<void(bool)> onSuccess);
  void Active(AnimalType type);
  void OnCloseButtonClick();
  void OnRewardButtonClick();

  void OnCreate() override { Init(); }

 private:
  void Finish(bool success);
};

}  // namespace game
