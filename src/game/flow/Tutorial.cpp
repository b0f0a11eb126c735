/*
 * Drives a sequence as a small state machine on stepIndex, where -1 means idle and any other value
 * is the step being played. CheckShowTutorial decides whether to enter, and OnUpdate then polls
 * the current step each frame and moves forward, back or to the end. The subclasses at the bottom
 * supply only the entry condition and the flag in the player's record that marks them done.
 */
#include "game/flow/Tutorial.h"

#include "game/analytics/Analytic.h"
#include "game/data/Profile.h"
#include "game/flow/TutorialHand.h"

namespace game {
namespace {
UserData& Data() { return Profile::Instance()->UserData(); }
}  // namespace

void TutorialStep::OnCreate() {
  ShowHand(false);
  SetEnabled(false);
}

void TutorialStep::ShowHand(bool show) {
  if (TutorialHand* h = hand.Get()) h->Show(show);
}

// Gives nullptr both for an index outside the list and for a step whose object is gone, so callers
// need one test for both.
TutorialStep* Tutorial::CurrentStep() const {
  if (stepIndex < 0 || stepIndex >= static_cast<int>(steps.size())) return nullptr;
  return steps[static_cast<size_t>(stepIndex)].Get();
}

void Tutorial::LogStart(const TutorialStep& step) {
  for (const std::string& name : step.stepNames) Analytic::Instance()->LogTutorialStart(name);
}

void Tutorial::LogEnd(const TutorialStep& step) {
  for (const std::string& name : step.stepNames) Analytic::Instance()->LogTutorialEnd(name);
}

void Tutorial::CheckShowTutorial() {
  if (IsCompleted() || steps.empty()) {
    SetEnabled(false);
    return;
  }
  // If the condition fails, the sequence stays enabled but idle: OnUpdate returns at once on index
  // -1 until CheckShowTutorial is called again.
  if (IsConditionalEnter()) EnterTutorial();
}

void Tutorial::EnterTutorial() {
  // A second call while running must not throw the player back to the first step.
  if (stepIndex != -1) return;
  stepIndex = 0;
  if (TutorialStep* step = CurrentStep()) {
    step->OnStart();
    LogStart(*step);
  }
}

void Tutorial::OnUpdate() {
  if (stepIndex == -1) return;
  TutorialStep* step = CurrentStep();
  if (!step) {
    // A step the scene lost (destroyed with its object) cannot be played: the sequence waits for the
    // next visit rather than skipping ahead.
    return;
  }
  switch (step->OnStepUpdate()) {
    case TutorialStepResult::Running: break;
    case TutorialStepResult::UnDo:
      // On the first step there is nothing to go back to, so UnDo leaves it running. From index 1,
      // step 1 ends and step 0 starts again; analytics is not told of the move back.
      if (stepIndex > 0) {
        step->OnEnd();
        --stepIndex;
        if (TutorialStep* previous = CurrentStep()) previous->OnStart();
      }
      break;
    case TutorialStepResult::Success:
      // Ended before the next step starts: if both use the same hand, a later OnEnd would hide
      // what the new step has just shown.
      step->OnEnd();
      LogEnd(*step);
      // With two steps, success at index 0 gives 1 >= 2, false, and moves on; at index 1 it gives
      // 2 >= 2 and completes.
      if (stepIndex + 1 >= static_cast<int>(steps.size())) {
        OnComplete();
        break;
      }
      ++stepIndex;
      if (TutorialStep* next = CurrentStep()) {
        next->OnStart();
        LogStart(*next);
      }
      break;
  }
}

void Tutorial::OnComplete() {
  // The sequence ends here whoever set the flag first (PLAY sets its own before this runs): a
  // finished sequence is never driven again, so its last step cannot end, and report, twice.
  stepIndex = -1;
  SetEnabled(false);
  // A flag set elsewhere is left alone, and no save is requested for it here.
  if (IsCompleted()) return;
  SetIsCompleted(true);
  Profile::Instance()->RequestSave();
}

bool Tutorial1MergeScene::IsCompleted() const { return Data().IsTutorialMergeComplete; }
void Tutorial1MergeScene::SetIsCompleted(bool value) { Data().IsTutorialMergeComplete = value; }

// An unset or destroyed merge sequence counts as not completed, so PLAY is not taught yet.
bool TutorialClickPlay::IsConditionalEnter() const {
  const Tutorial1MergeScene* merge = mergeTutorial.Get();
  return merge && merge->IsCompleted();
}
bool TutorialClickPlay::IsCompleted() const { return Data().IsTutorialMergeClickPlay; }
void TutorialClickPlay::SetIsCompleted(bool value) { Data().IsTutorialMergeClickPlay = value; }

bool Tutorial1MergeHero::IsConditionalEnter() const { return Data().heros.size() > 2; }
bool Tutorial1MergeHero::IsCompleted() const { return Data().IsTutorialMergeHeroComplete; }
void Tutorial1MergeHero::SetIsCompleted(bool value) { Data().IsTutorialMergeHeroComplete = value; }

bool TutorialBattleFight::IsCompleted() const { return Data().IsTutorialBattleFightComplete; }
void TutorialBattleFight::SetIsCompleted(bool value) { Data().IsTutorialBattleFightComplete = value; }

}  // namespace game
