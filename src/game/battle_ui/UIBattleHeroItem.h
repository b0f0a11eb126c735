#pragma once
// One hero card of the battle preparation: the hero's model and power; tapping it places the hero.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/merge/HeroType.h"

#include <optional>

namespace engine {
class Button;
class Text;
class Image;
class RectTransform;
class CanvasGroup;
class Transform;
class GameObject;
}  // namespace engine

namespace game {

class UIBattleHeroItem : public engine::Behaviour {
 public:
  float ModelScale = 1;
  engine::Event<UIBattleHeroItem*> OnClick;
  engine::Handle<engine::Button> mButton;
  engine::Handle<engine::Text> numberText;
  engine::Handle<engine::Text> powerText;
  engine::Handle<engine::Transform> holder;
  std::optional<HeroType> Type;
  engine::Handle<engine::GameObject> newIcon;
  engine::Handle<engine::Image> bgImage;
  engine::Vec2 deltaSize{0, 0};
  engine::Handle<engine::RectTransform> bgRect;
  engine::Handle<engine::CanvasGroup> canvasGroup;
  engine::Handle<engine::Transform> hero;
  bool placed = false;
  float scaleDuration = 0.2f;

  void Init(const HeroType& type);
  void TurnOffNew();
  void Used();
  void Show(bool show);
  void Refresh();
  bool IsNew() const;

  void OnCreate() override;

 private:
  void OnTap();
  // The hero's model, shown on the card (held in `hero`).
  void BuildModel(const HeroType& type);
};

}  // namespace game
