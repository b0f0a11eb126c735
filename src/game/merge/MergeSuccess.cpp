/*
 * Runs the close-up on a freshly merged hero and the two ways out of it. OnEnable shows the hero
 * camera and switches on swiping for the machine slot that carries the hero; OnExitState undoes
 * this and hides the hero's info. Play loads the battle scene, at first use by way of a short
 * routine that marks the tutorial step as done. Back returns to the animal tab and resets the
 * machines.
 */
#include "game/merge/MergeSuccess.h"

#include "engine/GameObject.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "game/data/Profile.h"
#include "game/flow/Tutorial.h"
#include "game/merge/DisplayHeroInfo.h"
#include "game/merge/MergeMachine.h"
#include "game/merge/MergeSceneUI.h"
#include "game/merge/MergeServices.h"
#include "game/merge/SwipeRotate.h"

namespace game {
namespace {
constexpr const char* kBattleScene = "FightingGame";

// Switches the component's whole game object on or off, not just the component; a null component
// is skipped.
void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}
}  // namespace

void MergeSuccess::OnCreate() {
  if (auto* b = playButton.Get()) b->onClick.Add(this, [this] { OnPlayButtonClicked(); });
  if (auto* b = backButton.Get()) b->onClick.Add(this, [this] { OnBackButtonClicked(); });
  SetShown(backButton.Get(), false);
  if (auto* s = swipeRotate.Get()) s->SetEnabled(false);
}

// The swiper is looked up again on each entry because the current machine may differ from last
// time. If the slot or its component is missing, the swiper already held stays in use.
void MergeSuccess::OnEnable() {
  // The new hero rides the first slot of the machine that made it: that slot is what the player turns.
  if (MergeSceneUI* screen = Owner())
    if (MergeMachine* m = screen->currentMachine.Get(); m && !m->slots.empty() && m->slots[0])
      if (auto* turn = m->slots[0]->gameObject()->GetComponent<SwipeRotate>()) swipeRotate = turn;
  SetShown(cmHero.Get(), true);
  SetShown(mergeButton.Get(), false);
  if (auto* s = swipeRotate.Get()) s->SetEnabled(true);
}

void MergeSuccess::OnExitState() {
  MergeStateBehaviour::OnExitState();
  SetShown(cmHero.Get(), false);
  MergeSceneUI* screen = Owner();
  if (screen) screen->CheckDisplayPlayButton();
  SetShown(backButton.Get(), false);
  if (screen)
    if (auto* info = screen->displayHeroInfo.Get()) info->Hide();
  // Refresh puts the slot back at the angle it had at creation and clears leftover glide speed, so
  // the next hero does not start out turned.
  if (auto* s = swipeRotate.Get()) {
    s->SetEnabled(false);
    s->Refresh();
  }
}

void MergeSuccess::OnPlayButtonClicked() {
  OnPlayClicked.Raise();
  Profile* profile = Profile::Instance();
  if (profile->UserData().IsTutorialMergeClickPlay) {
    mergeservices::LoadScene(kBattleScene);
    return;
  }
  // Until the routine has set the tutorial flag, further clicks still land here; this guard keeps
  // them from starting a second one.
  if (playing) return;
  playing = true;
  // The screen runs it: this state is disabled while a tab is current, and its button works anyway.
  if (MergeSceneUI* screen = Owner()) screen->StartRoutine(IE_Play());
}

engine::Routine MergeSuccess::IE_Play() {
  // The condition sets the flag and returns true, so the wait ends at its first check, with the
  // flag set before the scene load begins.
  co_await engine::Wait::Until([] {
    Profile::Instance()->UserData().IsTutorialMergeClickPlay = true;
    return true;
  });
  mergeservices::LoadScene(kBattleScene);
}

void MergeSuccess::OnBackButtonClicked() {
  MergeSceneUI* screen = Owner();
  if (!screen) return;
  screen->ChangeState(MergeState::MergeAnimalTab);
  screen->ResetMachines();
  if (Tutorial* tutorial = mergeHeroTut.Get()) tutorial->CheckShowTutorial();
}

}  // namespace game
