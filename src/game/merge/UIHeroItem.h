#pragma once
// One hero card of the merge screen: the hero's display model, its rank and power. A card whose hero is
// in a machine shrinks away; the rank filter of a hero merge hides cards of other ranks.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/data/GameTypes.h"
#include "game/merge/HeroType.h"

#include <optional>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class MergeItem;

class UIHeroItem : public engine::Behaviour {
 public:
  engine::Event<UIHeroItem*> OnUse;
  engine::Handle<engine::Button> mButton;
  engine::Handle<engine::Text> numberText;
  engine::Handle<engine::Text> rankText;
  engine::Handle<engine::Transform> holder;
  std::optional<HeroType> Type;
  engine::Handle<game::MergeItem> MergeItem;
  int number = 0;
  engine::Handle<engine::GameObject> newIcon;
  engine::Handle<engine::Image> bgImage;
  engine::Vec2 deltaSize{0, 0};
  engine::Handle<engine::RectTransform> bgRect;
  engine::Handle<engine::CanvasGroup> canvasGroup;
  bool isMerged = false;
  game::RankType Rank = game::RankType::Common;
  int Power = 0;
  bool sameRankSelectBlocking = false;

  engine::Transform* Holder() const { return holder.Get(); }
  bool IsNew() const;

  void Init(const HeroType& type);
  void AddNumber();
  void Display();
  void Show(bool show);
  void BlockRank();
  void UnBlock();
  static float GetHeroScale(const engine::Transform* hero);
  // What a tap on the card does.
  void OnClick();

  void OnCreate() override;
};

}  // namespace game
