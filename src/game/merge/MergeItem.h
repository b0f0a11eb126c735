#pragma once
// Models that can ride a merge machine: the animal models and the hero display models. Each knows how
// it sits on a slot (its placement tuning, or the defaults) and how it flashes.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/data/GameTypes.h"

#include <memory>

namespace engine {
class AnimationPlayer;
class HighlightEffect;
class Transform;
}  // namespace engine

namespace game {

class UIHeroItem;

// Where a model kind sits on a slot; shared by every copy of that model.
struct TuningPlacePoint {
  engine::Vec3 OffsetPosition{0, -1, 0};
  float Scale = 0.7f;
  engine::Vec3 EulerAngles{0, 174, 0};
  bool changed = false;  // written by UpdateOffsetPoint, to be saved by the authoring tools
};

class MergeItem : public engine::Behaviour {
 public:
  bool IsMerged = false;
  std::shared_ptr<game::TuningPlacePoint> TuningPlacePoint;
  engine::Handle<engine::Transform> UIOwnerTransform;
  engine::Handle<engine::AnimationPlayer> AnimationPlayer;
  engine::Handle<engine::HighlightEffect> highlightEffect;

  virtual bool IsHero() const = 0;
  virtual int GetPower() const = 0;

  float Scale() const;
  engine::Vec3 EulerAngels() const;
  engine::Vec3 PlacePointOffset() const;

  // A long white flash while the machine swallows the model.
  void FlashEffect();
  // A short flash, then the highlight stays on (the new hero).
  void HeroAppearFlash();
  // Authoring: the model's current local pose on its slot becomes its tuning.
  void UpdateOffsetPoint();

  void OnCreate() override;

 private:
  engine::Routine IE_HeroAppearFlash();
};

class MergeAnimalItem : public MergeItem {
 public:
  AnimalType type = AnimalType::Crab;
  AnimalType Type() const { return type; }
  bool IsHero() const override { return false; }
  int GetPower() const override { return 0; }
};

class MergeHeroItem : public MergeItem {
 public:
  engine::Handle<game::UIHeroItem> UIHeroItem;
  bool IsHero() const override { return true; }
  // The power on the card this model was picked from.
  int GetPower() const override;
};

}  // namespace game
