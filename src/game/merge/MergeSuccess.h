#pragma once
// The state after every merge: the close-up on the new hero, which the player may turn by swiping, with
// the play button (on to the battle) and, when another merge looks possible, the back button.
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/merge/MergeTabs.h"

namespace engine {
class Button;
class GameObject;
class VirtualCamera;
}  // namespace engine

namespace game {

class SwipeRotate;
class Tutorial;

class MergeSuccess : public MergeStateBehaviour {
 public:
  static inline engine::Event<> OnPlayClicked;
  engine::Handle<engine::VirtualCamera> cmHero;
  engine::Handle<engine::Button> playButton;
  engine::Handle<engine::Button> backButton;
  engine::Handle<engine::Button> mergeButton;
  engine::Handle<game::SwipeRotate> swipeRotate;
  // The hero-merge tutorial, checked when the player goes back to the tabs.
  engine::Handle<game::Tutorial> mergeHeroTut;
  bool playing = false;

  MergeState KEY() const override { return MergeState::MergeSuccess; }
  void OnExitState() override;

  void OnCreate() override;
  void OnEnable() override;

  void OnPlayButtonClicked();
  void OnBackButtonClicked();

 private:
  engine::Routine IE_Play();
};

}  // namespace game
