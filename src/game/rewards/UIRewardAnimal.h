#pragma once
// One reward tile of the victory popup: the animal's model, a count label ("+1 Crab", "+2 Crab") and a
// badge for a kind the player has never used.
#include "engine/Component.h"
#include "engine/Object.h"
#include "game/data/GameTypes.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class UIRewardAnimal : public engine::Behaviour {
 public:
  engine::Handle<engine::Transform> holder;
  engine::Handle<engine::GameObject> newIcon;
  engine::Handle<engine::Text> nameText;
  AnimalType type = AnimalType::Crab;

  // Shows `animalType`: its model under the holder (on the UI layer), the badge for a new kind, "+1 ".
  void Init(AnimalType animalType);
  void ActiveNew();
  void ShowX2();

 private:
  engine::Handle<engine::Transform> model;
};

}  // namespace game
