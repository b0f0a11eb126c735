#pragma once
// The guided first steps: a sequence (Tutorial) of steps (TutorialStep), each pointing the hand at the
// control the player must use and saying each frame whether it still runs, succeeded or must be undone.
// A sequence that reaches its end sets its own flag in the player's record and never runs again.
#include "engine/Component.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace game {

class TutorialHand;

enum class TutorialStepResult { Running = 0, Success = 1, UnDo = 2 };

// A step is driven by its sequence only: it stays disabled, so the engine never runs its frame hooks.
class TutorialStep : public engine::Behaviour {
 public:
  // Reported to analytics when the step starts and when it ends.
  std::vector<std::string> stepNames;
  engine::Handle<TutorialHand> hand;

  // The sequence's calls. OnStart is also the engine's first-frame hook, which a disabled step never
  // gets; the per-frame one is named apart from the engine's OnUpdate.
  void OnStart() override {}
  virtual TutorialStepResult OnStepUpdate() { return TutorialStepResult::Running; }
  virtual void OnEnd() {}

  // Hides the hand and keeps the step out of the engine's frame loop.
  void OnCreate() override;

 protected:
  void ShowHand(bool show);
};

class Tutorial : public engine::Behaviour {
 public:
  std::vector<engine::Handle<TutorialStep>> steps;
  int stepIndex = -1;

  virtual bool IsConditionalEnter() const { return true; }
  virtual bool IsCompleted() const = 0;
  virtual void SetIsCompleted(bool value) = 0;

  // Starts the sequence unless it is done (then it switches itself off) or its condition does not hold.
  void CheckShowTutorial();
  void EnterTutorial();
  bool IsRunning() const { return stepIndex != -1; }
  TutorialStep* CurrentStep() const;

  void OnStart() override { CheckShowTutorial(); }
  void OnUpdate() override;

 private:
  void OnComplete();
  static void LogStart(const TutorialStep& step);
  static void LogEnd(const TutorialStep& step);
};

// The first merge: three animals into the machine, then MERGE.
class Tutorial1MergeScene : public Tutorial {
 public:
  bool IsCompleted() const override;
  void SetIsCompleted(bool value) override;
};

// PLAY after the first merge.
class TutorialClickPlay : public Tutorial {
 public:
  engine::Handle<Tutorial1MergeScene> mergeTutorial;
  bool IsConditionalEnter() const override;
  bool IsCompleted() const override;
  void SetIsCompleted(bool value) override;
};

// The first hero merge, once the player owns more than two heroes.
class Tutorial1MergeHero : public Tutorial {
 public:
  bool IsConditionalEnter() const override;
  bool IsCompleted() const override;
  void SetIsCompleted(bool value) override;
};

// The first battle: place a hero, then FIGHT.
class TutorialBattleFight : public Tutorial {
 public:
  bool IsCompleted() const override;
  void SetIsCompleted(bool value) override;
};

}  // namespace game
