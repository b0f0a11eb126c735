// Tween timing and control: start values, delays, loops and yoyo, callbacks, kill and complete, time scale,
// lost targets, waits, and the reset between engine runs.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"

using namespace engine;

namespace {
// A bare component that gives ARoutineWaitsForTheEndOfATween something to call StartRoutine on; it
// adds no behaviour of its own.
struct Host : Behaviour {};
// Headless frames are 1/60 s, so a 0.5 s tween takes 30 frames.
constexpr float kHalfSecond = 0.5f;
}  // namespace

class TweenTest : public testsupport::EngineTest {
 protected:
  // Hands back the transform rather than the object. The move and scale tweens made from it are
  // bound to that transform, so Kill, Complete and IsTweening have to be given the same pointer to
  // find them.
  Transform* NewTransform(const char* name = "t") { return GameObject::Create(name)->transform(); }
  // A linear 0 -> 1 move along x over half a second.
  TweenHandle MoveX(Transform* t) { return Tween::LocalMoveX(t, 1.0f, kHalfSecond).SetEase(Ease::Linear); }
};

TEST_F(TweenTest, MovesByEachFrameDeltaAndEndsExactlyOnTheEnd) {
  Transform* t = NewTransform();
  // y and z are set to non-zero values so that the comparison at the end also shows that a move
  // along x leaves the other axes alone.
  t->SetLocalPosition({0, 2, 3});
  TweenHandle h = MoveX(t);
  Frames(15);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-5f);
  EXPECT_TRUE(h.IsActive());
  Frames(15);
  // Compared exactly, unlike the halfway value: the last step has to land on the end value itself
  // and not on a sum of 30 rounded frame deltas.
  EXPECT_EQ(t->localPosition(), Vec3(1, 2, 3));
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndACurveCanEase) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  // No SetEase, so the default applies. Out-quad at half time gives 1 - (1 - 0.5)^2 = 0.75, where
  // a linear ease would give 0.5.
  Tween::LocalMoveX(a, 1.0f, kHalfSecond);
  // The middle key sits at time 0.5 with value 0.2, and frame 15 of 30 samples exactly there, so
  // the expected x is the key's own value.
  Tween::LocalMoveX(b, 1.0f, kHalfSecond).SetEase(AnimationCurve{{0, 0, 0, 0}, {0.5f, 0.2f, 0, 0}, {1, 1, 0, 0}});
  Frames(15);
  EXPECT_NEAR(a->localPosition().x, 0.75f, 1e-5f);
  EXPECT_NEAR(b->localPosition().x, 0.2f, 1e-5f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Transform* t = NewTransform();
  // The delay of 0.25 s is 15 frames, run below as 10 and then 5, with the move in between.
  TweenHandle h = MoveX(t).SetDelay(0.25f);
  Frames(10);
  t->SetLocalPosition({-1, 0, 0});  // moved by someone else while the tween waits
  Frames(5);                         // delay over: starts from -1
  EXPECT_NEAR(t->localPosition().x, -1.0f, 1e-5f);
  Frames(15);
  // Halfway from -1 to 1 is 0. Had the start been read when the tween was created, x would be 0.5
  // here.
  EXPECT_NEAR(t->localPosition().x, 0.0f, 1e-4f);
  Frames(15);
  EXPECT_FLOAT_EQ(t->localPosition().x, 1.0f);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RelativeEndIsStartPlusValue) {
  Transform* t = NewTransform();
  t->SetLocalPosition({2, 0, 0});
  // Starting at 2, a relative end of 1 means 3; taken as an absolute end it would stop at 1.
  MoveX(t).SetRelative();
  Frames(30);
  EXPECT_FLOAT_EQ(t->localPosition().x, 3.0f);
}

// One row of LoopsAndYoyo: how the tween loops, how many frames run before the first check, and
// the x and handle state expected at that moment. A negative loop count runs forever, and 0 counts
// as 1.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  int frames;
  float expectedX;
  bool active;
};

TEST_F(TweenTest, LoopsAndYoyo) {
  // One leg takes 30 frames. Yoyo at frame 40 is 10 frames into the way back, so x = 1 - 10/30 =
  // 2/3. Frame 615 is 20 whole legs plus 15 frames, which is the middle of a leg and so 0.5.
  const std::vector<LoopCase> cases = {
      {"restart, into the second loop", 2, LoopType::Restart, 45, 0.5f, true},
      {"restart, both loops done", 2, LoopType::Restart, 60, 1.0f, false},
      {"yoyo, on the way back", 2, LoopType::Yoyo, 40, 2.0f / 3.0f, true},
      {"yoyo twice ends where it began", 2, LoopType::Yoyo, 60, 0.0f, false},
      {"yoyo three times ends on the end", 3, LoopType::Yoyo, 90, 1.0f, false},
      {"forever yoyo keeps going", -1, LoopType::Yoyo, 615, 0.5f, true},
      {"zero loops play once", 0, LoopType::Restart, 30, 1.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = NewTransform();
    int completes = 0;
    TweenHandle h = MoveX(t).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
    Frames(c.frames);
    EXPECT_NEAR(t->localPosition().x, c.expectedX, 1e-4f);
    EXPECT_EQ(h.IsActive(), c.active);
    EXPECT_EQ(completes, c.active ? 0 : 1);
    // Lets the finite rows still active at the first check reach their end, since two loops need
    // 60 frames in all, and gives the finished rows time to show a wrong second OnComplete.
    Frames(60);
    EXPECT_EQ(completes, c.loops < 0 ? 0 : 1) << "OnComplete runs once, at the very end";
    // Needed for the endless row: its callback refers to this iteration's counter, so the tween
    // must not outlive the iteration. For the other rows the handle is already dead.
    h.Kill();
  }
}

TEST_F(TweenTest, OnUpdateRunsEveryStepAndOnCompleteOnceAtTheEnd) {
  Transform* t = NewTransform();
  std::vector<float> seen;
  int completes = 0;
  float xAtComplete = -1;
  // Both callbacks read the position back from the transform, so the checks below also prove that
  // a step writes its value before it calls OnUpdate or OnComplete.
  MoveX(t).OnUpdate([&] { seen.push_back(t->localPosition().x); }).OnComplete([&] {
    ++completes;
    xAtComplete = t->localPosition().x;
  });
  // Ten frames more than the tween needs, so that an update after the end would show up in the
  // count of 30.
  Frames(40);
  // An ASSERT because seen.back() on the next line must not be reached with an empty vector.
  ASSERT_EQ(seen.size(), 30u);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(xAtComplete, 1.0f);
}

TEST_F(TweenTest, KillByTargetMatchesThatObjectOnly) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  int completes = 0;
  MoveX(a).OnComplete([&] { ++completes; });
  // A second tween on the same transform, of another kind, so that Kill(a) has to find both and
  // return 2, while the one on b is left running.
  Tween::Scale(a, 2.0f, kHalfSecond);
  TweenHandle other = MoveX(b);
  Frames(15);
  EXPECT_EQ(Tween::Kill(a->gameObject()), 0) << "the object is not the transform";
  EXPECT_TRUE(Tween::IsTweening(a));
  EXPECT_EQ(Tween::Kill(a), 2);
  EXPECT_FALSE(Tween::IsTweening(a));
  const Vec3 stoppedAt = a->localPosition();
  Frames(30);
  EXPECT_EQ(a->localPosition(), stoppedAt) << "killed tweens stay where they were";
  EXPECT_EQ(completes, 0) << "killing does not complete";
  // This tween ended by itself: it had run 15 frames before the kill and had 30 more afterwards,
  // and it stands on its end value.
  EXPECT_FALSE(other.IsActive());
  EXPECT_FLOAT_EQ(b->localPosition().x, 1.0f);
  EXPECT_EQ(Tween::Kill(nullptr), 0);
}

// Each row is completed at frame 10, inside its first leg, so the expected x is where all its
// loops together would end: back at 0 after two yoyo legs, at 1 after three.
TEST_F(TweenTest, CompleteJumpsToTheFinalValueAndRunsOnComplete) {
  struct CompleteCase {
    const char* name;
    int loops;
    LoopType type;
    float expectedX;
  };
  const std::vector<CompleteCase> cases = {
      {"once", 1, LoopType::Restart, 1.0f},
      {"restart loops", 3, LoopType::Restart, 1.0f},
      {"even yoyo", 2, LoopType::Yoyo, 0.0f},
      {"odd yoyo", 3, LoopType::Yoyo, 1.0f},
  };
  bool byKill = false;  // Kill(target, true) and Complete(target) are the same thing
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = NewTransform();
    int completes = 0, updates = 0;
    MoveX(t).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; }).OnUpdate([&] { ++updates; });
    Frames(10);
    // Drops the updates of the ten normal frames, leaving only the single OnUpdate that completing
    // itself raises.
    updates = 0;
    EXPECT_EQ(byKill ? Tween::Kill(t, /*complete*/ true) : Tween::Complete(t), 1);
    // Alternates the two calls from row to row, so both are tried with a yoyo case.
    byKill = !byKill;
    EXPECT_NEAR(t->localPosition().x, c.expectedX, 1e-6f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(Tween::IsTweening(t));
  }
}

TEST_F(TweenTest, CompletingAnEndlessYoyoOnItsWayBackEndsThatLeg) {
  Transform* t = NewTransform();
  TweenHandle h = MoveX(t).SetLoops(-1, LoopType::Yoyo);
  Frames(40);  // second leg, heading back to 0
  // An endless tween has no final value to jump to, so the current leg decides. At frame 40 it is
  // 10 frames into the way back, whose end is 0.
  h.Complete();
  EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, CompleteBeforeTheDelayEndsStillReachesTheEnd) {
  Transform* t = NewTransform();
  t->SetLocalPosition({5, 0, 0});
  bool done = false;
  // A delay of 10 s is 600 frames and only one is run, so the start value has not been read when
  // the kill comes. Completing has to read it then: 5 + 1 = 6.
  TweenHandle h = MoveX(t).SetDelay(10).SetRelative().OnComplete([&] { done = true; });
  Frames(1);
  h.Kill(/*complete*/ true);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(t->localPosition().x, 6.0f);
}

TEST_F(TweenTest, HandlesStayDeadAfterTheirSlotIsReused) {
  Transform* t = NewTransform();
  TweenHandle first = MoveX(t);
  first.Kill();
  EXPECT_FALSE(first.IsActive());
  Frames(1);  // the slot is freed
  TweenHandle second = MoveX(t);
  EXPECT_TRUE(second.IsActive());
  EXPECT_FALSE(first.IsActive());
  first.Kill();
  // These calls would do visible harm if they reached the second tween: the kill would make it
  // inactive, and a delay of 3 s would keep it from arriving within the 30 frames below.
  first.SetDelay(3).OnComplete([] { FAIL() << "a dead handle must not reach the new tween"; });
  EXPECT_TRUE(second.IsActive());
  Frames(30);
  EXPECT_FLOAT_EQ(t->localPosition().x, 1.0f);
}

TEST_F(TweenTest, TweenOfADestroyedTargetEndsSilently) {
  GameObject* g = GameObject::Create("doomed");
  int completes = 0, updates = 0;
  TweenHandle h = Tween::Scale(g->transform(), 3.0f, 1.0f).OnComplete([&] { ++completes; }).OnUpdate([&] { ++updates; });
  Frames(5);
  Destroy(g);
  EXPECT_FALSE(h.IsActive()) << "reads inactive as soon as the target is gone";
  updates = 0;
  // The tween lasts 60 frames, so 90 would have brought it to its natural end and its OnComplete
  // had the destroyed target not stopped it.
  Frames(90);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, SetTargetTiesASetterTweenToAnObject) {
  GameObject* g = GameObject::Create("label");
  float value = 0;
  int completes = 0;
  // A getter and setter name no object, so without SetTarget nothing would tie this tween to the
  // label's lifetime and it would run on to 10.
  Tween::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetTarget(g).OnComplete([&] {
    ++completes;
  });
  Frames(5);
  EXPECT_TRUE(Tween::IsTweening(g));
  Destroy(g);
  Frames(90);
  EXPECT_LT(value, 10.0f);
  EXPECT_EQ(completes, 0);

  Transform* t = NewTransform();
  // MoveX has already bound the tween to t. SetTarget reports the error and changes nothing, which
  // is why Kill(t) still finds it.
  TweenHandle own = MoveX(t).SetTarget(GameObject::Create("other"));
  EXPECT_TRUE(log.Contains("already has a target", LogLevel::Error));
  EXPECT_EQ(Tween::Kill(t), 1) << "keeps its own target";
  EXPECT_FALSE(own.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunUnderTimeScaleZero) {
  Transform* scaled = NewTransform("scaled");
  Transform* unscaled = NewTransform("unscaled");
  MoveX(scaled);
  MoveX(unscaled).SetUpdate(true);
  bool realCall = false, gameCall = false;
  // DelayedCall counts real time unless told otherwise, so this one fires while game time stands
  // still and the next one, which passes false, waits.
  Tween::DelayedCall(0.25f, [&] { realCall = true; });
  Tween::DelayedCall(0.25f, [&] { gameCall = true; }, /*ignoreTimeScale*/ false);
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_FLOAT_EQ(scaled->localPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(unscaled->localPosition().x, 1.0f);
  EXPECT_TRUE(realCall);
  EXPECT_FALSE(gameCall);
  Time::SetTimeScale(2);
  // Eight frames at scale 2 make 16/60 = 0.267 s of game time, past the 0.25 s mark; seven would
  // give only 0.233 s. The scaled move has then done 16 of its 30 frame steps.
  Frames(8);  // 8 frames at double speed: past 0.25 s of game time
  EXPECT_TRUE(gameCall);
  EXPECT_NEAR(scaled->localPosition().x, 16.0f / 30.0f, 1e-4f);
}

TEST_F(TweenTest, DelayedCallRunsOnceAtItsTimeAndCanBeCancelled) {
  int calls = 0, cancelledCalls = 0;
  int64_t calledAt = -1;
  Tween::DelayedCall(0.5f, [&] {
    ++calls;
    calledAt = Time::frameCount();
  });
  TweenHandle cancelled = Tween::DelayedCall(0.5f, [&] { ++cancelledCalls; });
  Frames(10);
  cancelled.Kill();
  Frames(60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledAt, 30);
  EXPECT_EQ(cancelledCalls, 0);
}

TEST_F(TweenTest, ARoutineWaitsForTheEndOfATween) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  Transform* t = NewTransform();
  int64_t resumedAt = -1;
  float xWhenResumed = -1;
  TweenHandle h = MoveX(t);
  // The coroutine gets what it needs as parameters, not captures. The lambda object dies at the
  // end of this statement, while parameters live on in the coroutine's frame; the two references
  // point to locals that outlast the frames run here.
  host->StartRoutine([](TweenHandle tween, Transform* tr, int64_t& at, float& x) -> Routine {
    co_await Wait::ForTween(tween);
    at = Time::frameCount();
    x = tr->localPosition().x;
  }(h, t, resumedAt, xWhenResumed));
  Frames(29);
  EXPECT_EQ(resumedAt, -1);
  Frames(5);
  EXPECT_EQ(resumedAt, 31) << "ends in frame 30's tween step, the routine goes on in the next routine step";
  EXPECT_FLOAT_EQ(xWhenResumed, 1.0f);

  // A killed tween releases its waiter too, and an empty handle does not block.
  resumedAt = -1;
  TweenHandle killed = MoveX(t);
  host->StartRoutine([](TweenHandle a, int64_t& at) -> Routine {
    co_await Wait::ForTween(a);
    co_await Wait::ForTween(TweenHandle{});
    at = Time::frameCount();
  }(killed, resumedAt));
  // Killed after the routine has begun to wait, so the wait must notice the kill. The routine then
  // still has to pass the empty handle before it records a frame.
  killed.Kill();
  Frames(3);
  EXPECT_NE(resumedAt, -1);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
  Transform* t = NewTransform();
  int64_t secondStartedMoving = -1;
  TweenHandle second;
  MoveX(t).OnComplete([&] {
    // Chained from the end of the first; it first moves in the next frame.
    second = Tween::LocalMoveY(t, 1.0f, kHalfSecond).SetEase(Ease::Linear).OnUpdate([&] {
      if (secondStartedMoving < 0) secondStartedMoving = Time::frameCount();
    });
  });
  // Declared before it is assigned because the callback kills the tween through this variable. The
  // callback first runs in a later frame, when the handle has been stored.
  TweenHandle selfKilling;
  int selfUpdates = 0;
  selfKilling = Tween::LocalMoveZ(t, 5.0f, 1.0f).OnUpdate([&] {
    ++selfUpdates;
    selfKilling.Kill();
  });
  Frames(31);
  EXPECT_EQ(selfUpdates, 1);
  EXPECT_EQ(secondStartedMoving, 31);
  // The second tween takes its first step in frame 31 and its thirtieth in frame 60, so a total of
  // 61 frames covers it.
  Frames(30);
  EXPECT_FLOAT_EQ(t->localPosition().y, 1.0f);
  EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, TweensAdvanceInCreationOrderSoTheLaterWriteWins) {
  Transform* t = NewTransform();
  // Both tweens write the same x in every frame and end together in frame 30, so the result
  // depends only on which one is stepped last.
  Tween::LocalMoveX(t, 10.0f, kHalfSecond);
  Tween::LocalMoveX(t, -10.0f, kHalfSecond);
  Frames(30);
  EXPECT_FLOAT_EQ(t->localPosition().x, -10.0f);
}

TEST_F(TweenTest, MissingTargetIsAnErrorAndGivesAnInactiveHandle) {
  // The setters are chained onto the inactive handle on purpose: a caller need not test the handle
  // first, and each call has to pass through without effect.
  TweenHandle h = Tween::Move(nullptr, {1, 1, 1}, 1.0f).SetEase(Ease::Flash).SetLoops(3).OnComplete([] {});
  EXPECT_FALSE(h.IsActive());
  EXPECT_TRUE(log.Contains("Tween::Move", LogLevel::Error));
  GameObject* g = GameObject::Create("gone");
  Transform* t = g->transform();
  Destroy(g);
  // This pointer is not null, but its object has been destroyed, and the call must turn it down in
  // the same way.
  EXPECT_FALSE(Tween::Scale(t, 2.0f, 1.0f).IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ZeroDurationEndsInItsFirstStep) {
  Transform* t = NewTransform();
  int completes = 0;
  Tween::LocalMoveX(t, 4.0f, 0.0f).OnComplete([&] { ++completes; });
  Frames(1);
  EXPECT_FLOAT_EQ(t->localPosition().x, 4.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, ManyMoreTweensThanThePoolHoldsAllRun) {
  Transform* t = NewTransform();
  int completes = 0;
  // Delays of 0, 0.1 and 0.2 s take turns, 1000 calls each. The longest is 12 frames, so 20 are
  // enough. Even those without delay wait for a frame, hence the full count just below.
  for (int i = 0; i < 3000; ++i) Tween::DelayedCall(0.1f * (i % 3), [&] { ++completes; }).SetTarget(t);
  EXPECT_EQ(Tween::ActiveCount(), 3000);
  Frames(20);
  EXPECT_EQ(completes, 3000);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ShutdownKillsEveryTweenAndTheNextRunStartsClean) {
  Transform* t = NewTransform();
  bool called = false;
  Tween::Scale(t, 2.0f, 1.0f);
  Tween::DelayedCall(0.1f, [&] { called = true; });
  EXPECT_EQ(Tween::ActiveCount(), 2);
  engine::Engine::Shutdown();
  EXPECT_EQ(Tween::ActiveCount(), 0);
  engine::Engine::Init({});
  // The delayed call was due after 6 frames, so 30 would show it if it had survived into the new
  // run. The old transform is not used again; a fresh one is made for the last check.
  Frames(30);
  EXPECT_FALSE(called);
  Transform* fresh = NewTransform();
  MoveX(fresh);
  Frames(30);
  EXPECT_FLOAT_EQ(fresh->localPosition().x, 1.0f);
}
