#pragma once
// The tutorial's pointing hand: a finger that bobs towards the control the player must use, with a
// ring that pulses on that control. It follows its target as if it were the target's child (it moves
// and hides with it) but lives on the screen's top layer, so nothing drawn later covers it. None of it
// takes the pointer: the tap it points at always reaches the control.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class TutorialHand : public engine::Behaviour {
 public:
  // The finger's picture (pointing up, or down when `pointDown`), and the ring drawn on the target.
  engine::Handle<engine::RectTransform> finger;
  engine::Handle<engine::RectTransform> ring;
  // How far the finger travels and how often a second, in canvas units.
  float bobDistance = 34;
  float bobSpeed = 1.6f;

  // Shows or hides the hand (a hidden target hides it too).
  void Show(bool show);
  bool IsShown() const { return shown_; }
  // Points at `target`, the hand `offset` canvas units from the target's anchor.
  void PlaceAt(engine::Transform* target, engine::Vec2 offset, bool pointDown = false);
  engine::Transform* Target() const { return target_.Get(); }
  // Whether a player sees it this frame: shown, with a target that is on screen.
  bool IsVisible() const;

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  void Follow();
  engine::Handle<engine::Transform> target_;
  engine::Vec2 offset_{0, -200};
  bool pointDown_ = false;
  bool shown_ = false;
};

}  // namespace game
