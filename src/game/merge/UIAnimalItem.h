#pragma once
// One animal card of the merge screen: the animal's model, how many the player has left to send, and,
// when the card is empty, the offer of one more animal for a rewarded video.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "game/data/GameTypes.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class MergeAnimalItem;
class WhiteBlackComponent;

class UIAnimalItem : public engine::Behaviour {
 public:
  AnimalType Type = AnimalType::Crab;
  engine::Handle<engine::Transform> holder;
  engine::Event<UIAnimalItem*> OnUse;
  engine::Event<UIAnimalItem*> OnBack;
  engine::Handle<engine::GameObject> lockIcon;
  engine::Handle<engine::GameObject> rewardIcon;
  engine::Handle<engine::GameObject> newIcon;
  engine::Handle<engine::Text> numberText;
  // The animal's name under its model.
  engine::Handle<engine::Text> nameText;
  engine::Handle<game::MergeAnimalItem> MergeItem;
  int number = 0;
  engine::Handle<WhiteBlackComponent> whiteBlackComponent;

  engine::Transform* Holder() const { return holder.Get(); }
  int Number() const { return number; }
  bool isLock() const;
  bool IsNew() const;

  void Init(AnimalType mergeItemType);
  void AddNumber();
  void Display();
  void OnWatchedVideoComplete();
  // What a tap on the card does.
  void OnClick();

  void OnCreate() override;
};

}  // namespace game
