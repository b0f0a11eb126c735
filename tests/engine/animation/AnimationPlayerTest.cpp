// The animation player: sampling keyframed part tracks, events once per pass at any speed, end events,
// cross-fades, the two-clip mixer, freezing when disabled, and bad clips or callbacks that change the player.
#include "support/EngineFixture.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/animation/AnimationPlayer.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// x of `path` goes from `from` to `to` over `length` seconds.
std::shared_ptr<AnimationClip> SlideX(const char* name, float length, bool loop, float from, float to,
                                      const char* path = "body") {
  auto clip = std::make_shared<AnimationClip>(name, length, loop);
  clip->Track(path).AddPosition(0, {from, 0, 0}).AddPosition(length, {to, 0, 0});
  return clip;
}
}  // namespace

class AnimationPlayerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = GameObject::Create("unit");
    body = GameObject::Create("body", root->transform())->transform();
    hand = GameObject::Create("hand", body)->transform();
    player = root->AddComponent<AnimationPlayer>();
  }
  GameObject* root = nullptr;
  Transform* body = nullptr;
  Transform* hand = nullptr;
  AnimationPlayer* player = nullptr;
};

TEST(AnimationTrackTest, SamplesBetweenKeysAndHoldsOutside) {
  AnimationTrack linear;
  linear.AddPosition(1, {2, 0, 0}).AddPosition(0, {0, 0, 0});  // added out of order: kept sorted
  AnimationTrack smooth = linear;
  smooth.SetInterpolation(Interpolation::Smooth);
  struct Case { const AnimationTrack* track; float time; float x; };
  const Case cases[] = {
      {&linear, -1.0f, 0.0f}, {&linear, 0.25f, 0.5f}, {&linear, 0.5f, 1.0f}, {&linear, 3.0f, 2.0f},
      {&smooth, 0.25f, 2.0f * 0.15625f}, {&smooth, 0.5f, 1.0f}, {&smooth, 1.0f, 2.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.track->SamplePosition(c.time).x, c.x, 1e-5f) << "at " << c.time;

  AnimationTrack turn;
  turn.AddEuler(0, {0, 0, 0}).AddEuler(1, {0, 90, 0});
  EXPECT_NEAR(math::ToEuler(turn.SampleRotation(0.5f)).y, 45.0f, 1e-3f);
}

TEST(AnimationClipTest, ValidationNamesTheClipAndTheFault) {
  testsupport::LogCapture log;
  AnimationClip zero("zero", 0, false);
  AnimationClip late("late", 1, false);
  late.AddEvent("Hit", 1.5f);
  AnimationClip nan("nan", 1, false);
  nan.Track("body").AddPosition(0.5f, {NAN, 0, 0});
  AnimationClip good("good", 1, true);
  good.AddEvent("Hit", 1.0f).AddEvent("Step", 0.0f);
  EXPECT_FALSE(zero.Validate());
  EXPECT_FALSE(late.Validate());
  EXPECT_FALSE(nan.Validate());
  EXPECT_TRUE(good.Validate());
  EXPECT_TRUE(log.Contains("'zero'", LogLevel::Error));
  EXPECT_TRUE(log.Contains("'late': event 'Hit'", LogLevel::Error));
  EXPECT_TRUE(log.Contains("'nan': track 'body'", LogLevel::Error));
  EXPECT_EQ(good.events.front().name, "Step");
}

TEST_F(AnimationPlayerTest, SamplesNamedPartsAfterUpdateByGameTime) {
  auto clip = SlideX("slide", 1.0f, false, 0, 1);
  clip->Track("body/hand").AddEuler(0, {0, 0, 0}).AddEuler(1, {0, 90, 0});
  hand->SetLocalPosition({0, 5, 0});
  player->Play(clip);
  Frames(30);
  EXPECT_NEAR(body->localPosition().x, 0.5f, 1e-4f);
  EXPECT_NEAR(hand->localEulerAngles().y, 45.0f, 1e-2f);
  EXPECT_EQ(hand->localPosition(), Vec3(0, 5, 0));  // a channel no clip animates is left alone

  Time::SetTimeScale(0.5f);
  Frames(30);
  EXPECT_NEAR(body->localPosition().x, 0.75f, 1e-4f);
}

// "Hit" is raised once per pass at its time however the speed changes within the pass.
TEST_F(AnimationPlayerTest, EventRaisedOncePerPassAtItsTimeUnderChangingSpeed) {
  struct Case { const char* name; bool loop; float speeds[4]; int frames; int hits; };
  const Case cases[] = {
      {"steady", true, {1, 1, 1, 1}, 150, 3},         // 2.5 s over a 1 s loop, hit at 0.4
      {"speeds up before the hit", true, {1, 3, 3, 3}, 60, 3},
      {"slows down around the hit", true, {0.5f, 0.4f, 0.4f, 2}, 120, 2},
      {"once, not looping", false, {3, 0.5f, 4, 4}, 120, 1},
      {"backwards", true, {-1, -2, -1, -1}, 120, 2},
  };
  for (const Case& c : cases) {
    auto clip = SlideX(c.name, 1.0f, c.loop, 0, 1);
    clip->AddEvent("Hit", 0.4f);
    ClipTransition t(clip, 0, c.speeds[0]);
    int hits = 0;
    float lastNormalized = -1;
    AnimationStateHandle s = player->Play(t);
    s->Events.Add("Hit", [&] {
      ++hits;
      lastNormalized = s->normalizedTime();
    });
    for (int f = 0; f < c.frames; ++f) {
      s->SetSpeed(c.speeds[(f * 4) / c.frames]);
      Frames(1);
    }
    EXPECT_EQ(hits, c.hits) << c.name;
    // Raised in the frame that crossed 0.4: the time is past it by less than one frame's step.
    const float step = std::fabs(s->speed()) * kFrame * 4;
    if (c.speeds[0] > 0) {
      EXPECT_GE(lastNormalized + 1e-5f, 0.4f) << c.name;
    }
    EXPECT_LT(std::fabs(lastNormalized - 0.4f), step) << c.name;
  }
}

// A unit's swing (a 0.7 s looping clip slowed to one pass in 1.5 s, its blow at 0.6) lands its blow on
// every pass whatever the frames' lengths, also when a step ends a hair short of the mark.
TEST_F(AnimationPlayerTest, EveryPassRaisesItsEventAtAnyFrameLength) {
  struct Case { const char* name; float length, speed, mark; std::vector<double> frames; double seconds; int hits; };
  const Case cases[] = {
      {"swing at 60 fps", 0.7f, 0.7f / 1.5f, 0.6f, {1.0 / 60}, 30, 20},  // blows at 0.9 s, 2.4 s, ... 29.4 s
      {"swing at 30 fps", 0.7f, 0.7f / 1.5f, 0.6f, {1.0 / 30}, 30, 20},
      {"swing at 10 fps", 0.7f, 0.7f / 1.5f, 0.6f, {0.1}, 30, 20},
      {"swing at uneven 60 and 12 fps", 0.7f, 0.7f / 1.5f, 0.6f, {0.0166667, 0.0833333}, 30, 20},
      {"swing at uneven 60, 24 and 11 fps", 0.7f, 0.7f / 1.5f, 0.6f, {1.0 / 60, 1.0 / 24, 0.09}, 30, 20},
      // 0.5 + 0.1 falls just short of the mark at 0.6, but the stored time rounds onto it.
      {"a step ending a hair short of the mark", 1, 1, 0.6f, {0.5, 0.1, 0.4}, 1, 1},
  };
  for (const Case& c : cases) {
    auto clip = SlideX(c.name, c.length, true, 0, 1);
    clip->AddEvent("Hit", c.mark);
    ClipTransition t(clip, 0, c.speed);
    int hits = 0;
    AnimationStateHandle s = player->Play(t);
    s->Events.Add("Hit", [&] { ++hits; });
    const double start = Time::time();
    for (size_t f = 0; Time::time() - start < c.seconds - 1e-6; ++f) Engine::StepFrame(c.frames[f % c.frames.size()]);
    EXPECT_EQ(hits, c.hits) << c.name;
    player->Stop();
  }
}

TEST_F(AnimationPlayerTest, NothingIsRaisedAtSpeedZeroOrWhilePaused) {
  auto clip = SlideX("idle", 0.5f, true, 0, 1);
  clip->AddEvent("Step", 0.0f).AddEvent("Hit", 0.5f);
  int events = 0;
  AnimationStateHandle s = player->Play(clip);
  s->Events.Add("Step", [&] { ++events; }).Add("Hit", [&] { ++events; });
  s->SetSpeed(0);
  Frames(60);
  Time::SetTimeScale(0);
  s->SetSpeed(1);
  Frames(60);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(s->normalizedTime(), 0.0f);
  Time::SetTimeScale(1);
  Frames(1);  // the event at the very start is due with the first step
  EXPECT_EQ(events, 1);
}

TEST_F(AnimationPlayerTest, EndEventOnceThenTheLastPoseHolds) {
  auto clip = SlideX("dead", 0.5f, false, 0, 2);
  ClipTransition dead(clip, 0);
  int ends = 0;
  dead.Events.OnEnd = [&] { ++ends; };
  AnimationStateHandle s = player->Play(dead);
  Frames(29);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(s->IsPlaying());
  Frames(1);
  EXPECT_EQ(ends, 1);
  Frames(60);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(s->HasEnded());
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(body->localPosition().x, 2.0f);

  player->Play(dead);  // a second play starts again from the beginning
  Frames(15);
  EXPECT_NEAR(body->localPosition().x, 1.0f, 1e-4f);
  Frames(15);
  EXPECT_EQ(ends, 2);
}

TEST_F(AnimationPlayerTest, LoopingClipNeverEndsAndReplayingItDoesNotRestart) {
  auto clip = SlideX("walk", 1.0f, true, 0, 1);
  ClipTransition walk(clip, 0);
  int ends = 0;
  walk.Events.OnEnd = [&] { ++ends; };
  player->Play(walk);
  Frames(90);
  EXPECT_NEAR(player->currentState()->normalizedTime(), 0.5f, 1e-4f);
  player->Play(walk);
  Frames(6);
  EXPECT_NEAR(player->currentState()->normalizedTime(), 0.6f, 1e-4f);
  EXPECT_EQ(ends, 0);
}

TEST_F(AnimationPlayerTest, CrossFadeBlendsAndOnlyTheNewStateRaisesEvents) {
  auto attackClip = SlideX("attack", 1.0f, false, 0, 0);
  attackClip->AddEvent("Hit", 0.6f);
  auto deadClip = SlideX("dead", 1.0f, false, 4, 4);
  ClipTransition attack(attackClip, 0);
  ClipTransition dead(deadClip, 0.5f);
  int hits = 0, attackEnds = 0;
  attack.Events.Add("Hit", [&] { ++hits; });
  attack.Events.OnEnd = [&] { ++attackEnds; };
  player->Play(attack);
  Frames(30);
  AnimationStateHandle d = player->Play(dead);
  Frames(15);  // a quarter of a second into a half-second fade
  EXPECT_NEAR(body->localPosition().x, 2.0f, 1e-3f);
  EXPECT_NEAR(d->weight(), 0.5f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(body->localPosition().x, 4.0f, 1e-4f);
  Frames(60);
  EXPECT_EQ(hits, 0);  // the fading attack crossed its hit time, but it was no longer current
  EXPECT_EQ(attackEnds, 0);
  EXPECT_FALSE(player->StateOf(attack)->IsPlaying());
}

TEST_F(AnimationPlayerTest, UnanimatedChannelsBlendBackToTheirFirstBoundPose) {
  body->SetLocalPosition({1, 0, 0});
  auto a = SlideX("a", 1.0f, true, 3, 3);
  auto b = std::make_shared<AnimationClip>("b", 1.0f, true);
  b->Track("body/hand").AddScale(0, {2, 2, 2});
  player->Play(a);
  Frames(1);
  EXPECT_EQ(body->localPosition().x, 3.0f);
  player->Play(b, 0);  // with or without a fade, a channel b does not animate returns to its first pose
  Frames(1);
  EXPECT_EQ(body->localPosition().x, 1.0f);
  EXPECT_EQ(hand->localScale(), Vec3(2, 2, 2));
}

TEST_F(AnimationPlayerTest, LinearMixerBlendsByItsParameterAndStaysInStep) {
  LinearMixerTransition locomotion(SlideX("idle", 1.0f, true, 0, 0), SlideX("walk", 2.0f, true, 10, 10));
  locomotion.fadeDuration = 0;
  AnimationStateHandle s = player->Play(locomotion);
  struct Case { float parameter; float x; };
  for (const Case& c : {Case{0, 0}, Case{0.25f, 2.5f}, Case{1, 10}, Case{3, 10}, Case{-1, 0}}) {
    s->SetParameter(c.parameter);
    Frames(1);
    EXPECT_NEAR(body->localPosition().x, c.x, 1e-4f) << c.parameter;
  }
  s->SetParameter(0.5f);
  EXPECT_NEAR(s->length(), 1.5f, 1e-6f);
  EXPECT_EQ(player->StateOf(locomotion)->clip(0)->name, "idle");
  EXPECT_EQ(player->Play(locomotion)->parameter(), 0.5f);  // replaying keeps the parameter and the time
}

TEST_F(AnimationPlayerTest, DisabledPlayerFreezesItsPoseAndResumes) {
  auto clip = SlideX("walk", 1.0f, false, 0, 1);
  AnimationStateHandle s = player->Play(clip);
  Frames(30);
  player->SetEnabled(false);
  body->SetLocalPosition({9, 0, 0});  // nothing overwrites it while frozen
  Frames(30);
  EXPECT_EQ(body->localPosition().x, 9.0f);
  EXPECT_NEAR(s->normalizedTime(), 0.5f, 1e-4f);
  player->SetEnabled(true);
  Frames(6);
  EXPECT_NEAR(body->localPosition().x, 0.6f, 1e-4f);
}

TEST_F(AnimationPlayerTest, MissingPartIsReportedOnceAndTheRestPlays) {
  auto clip = SlideX("wave", 1.0f, true, 0, 1);
  clip->Track("tail").AddPosition(0, {1, 1, 1});
  player->Play(clip);
  player->Play(clip);
  Frames(30);
  EXPECT_EQ(log.Count("no part 'tail' below 'unit'"), 1);
  EXPECT_NEAR(body->localPosition().x, 0.5f, 1e-4f);
}

TEST_F(AnimationPlayerTest, BadClipsAreRefusedWithAnErrorAndThePoseStays) {
  auto good = SlideX("good", 1.0f, true, 2, 2);
  player->Play(good);
  Frames(1);
  auto broken = SlideX("broken", 0, false, 5, 5);
  ClipTransition empty;
  EXPECT_TRUE(player->Play(broken).IsMissing());
  EXPECT_TRUE(player->Play(empty).IsMissing());
  EXPECT_TRUE(player->Play(ClipPtr{}).IsMissing());
  Frames(2);
  EXPECT_EQ(body->localPosition().x, 2.0f);
  EXPECT_TRUE(log.Contains("'broken'", LogLevel::Error));
  EXPECT_TRUE(log.Contains("without a clip", LogLevel::Error));
}

TEST_F(AnimationPlayerTest, CallbacksMayPlayAnotherClipOrDestroyTheObject) {
  auto attackClip = SlideX("attack", 0.5f, false, 0, 1);
  attackClip->AddEvent("Hit", 0.5f).AddEvent("Late", 0.5f);
  auto idle = SlideX("idle", 1.0f, true, 7, 7);
  ClipTransition attack(attackClip, 0);
  int late = 0;
  attack.Events.Add("Hit", [&] { player->Play(idle); });  // the rest of the attack's events are dropped
  attack.Events.Add("Late", [&] { ++late; });
  player->Play(attack);
  Frames(30);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(player->currentState()->clip()->name, "idle");
  EXPECT_EQ(body->localPosition().x, 7.0f);

  ClipTransition fatal(attackClip, 0);
  fatal.Events.Add("Hit", [&] { Destroy(root); });
  AnimationStateHandle s = player->Play(fatal);
  Frames(30);
  EXPECT_TRUE(s.IsMissing());
  Frames(2);
}

TEST_F(AnimationPlayerTest, UnknownEventNameIsReportedOnce) {
  auto clip = SlideX("attack", 0.5f, false, 0, 1);
  clip->AddEvent("Hit", 0.5f);
  ClipTransition attack(clip, 0);
  attack.Events.Add("Hitt", [] {});
  player->Play(attack);
  Frames(40);
  player->Play(attack);
  Frames(40);
  EXPECT_EQ(log.Count("has no event named 'Hitt'"), 1);
}

TEST_F(AnimationPlayerTest, StateHandlesGoMissingWhenTheirSlotIsReusedOrThePlayerIsGone) {
  std::vector<ClipPtr> clips;
  for (int i = 0; i < 12; ++i) clips.push_back(SlideX("c", 1.0f, false, static_cast<float>(i), static_cast<float>(i)));
  AnimationStateHandle first = player->Play(clips[0]);
  for (int i = 1; i < 12; ++i) {
    player->Play(clips[i]);
    Frames(1);
  }
  EXPECT_LE(player->StateCount(), 9u);  // stopped states are taken over instead of piling up
  EXPECT_TRUE(first.IsMissing());
  EXPECT_EQ(body->localPosition().x, 11.0f);
  AnimationStateHandle last = player->current();
  ASSERT_FALSE(last.IsMissing());
  Destroy(root);
  EXPECT_TRUE(last.IsMissing());
}

// A headless run draws nothing: a culling player still keeps time and raises its events, but leaves the
// parts where they are; the default player writes its pose as always.
TEST_F(AnimationPlayerTest, CullingPlayerKeepsTimeAndEventsButWritesNoPoseWhenNothingIsDrawn) {
  ASSERT_TRUE(Engine::Options().headless);
  GameObject* other = GameObject::Create("other");
  Transform* otherBody = GameObject::Create("body", other->transform())->transform();
  auto* culled = other->AddComponent<AnimationPlayer>();
  culled->culling = AnimationPlayer::Culling::CullUpdateTransforms;
  auto clip = SlideX("slide", 1.0f, false, 0, 1);
  clip->AddEvent("Hit", 0.4f);
  int hits = 0;
  culled->Play(clip)->Events.Add("Hit", [&] { ++hits; });
  player->Play(clip);
  Frames(30);
  EXPECT_EQ(hits, 1);
  EXPECT_NEAR(culled->currentState()->normalizedTime(), 0.5f, 1e-4f);
  EXPECT_EQ(otherBody->localPosition(), Vec3(0));
  EXPECT_NEAR(body->localPosition().x, 0.5f, 1e-4f);
}

// A replay keeps its copy of the transition's callbacks only while nothing changed: callbacks added to
// one play are gone at the next, changes to the transition are taken, and a transition made ready with
// Prepare plays exactly as one that was not.
TEST_F(AnimationPlayerTest, ReplaysTakeTheTransitionsCallbacksAsTheyAreNow) {
  auto clip = SlideX("attack", 0.5f, false, 0, 1);
  clip->AddEvent("Hit", 0.5f);
  int shared = 0, once = 0, added = 0, ends = 0;
  ClipTransition attack(clip, 0);
  attack.Events.Add("Hit", [&] { ++shared; });
  ClipTransition idle(SlideX("idle", 1.0f, true, 0, 0), 0);
  player->Prepare(attack);
  EXPECT_EQ(player->StateCount(), 0u);  // ready, not played: the pose and states are as they were
  EXPECT_EQ(body->localPosition().x, 0.0f);

  auto playThrough = [&] {
    player->Play(attack);
    Frames(40);
    player->Play(idle);
  };
  AnimationStateHandle s = player->Play(attack);
  s->Events.Add("Hit", [&] { ++once; });
  s->Events.OnEnd = [&] { ++ends; };
  Frames(40);
  player->Play(idle);
  EXPECT_EQ(player->StateCount(), 2u);
  playThrough();
  EXPECT_EQ(shared, 2);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(ends, 1);

  attack.Events.Add("Hit", [&] { ++added; });
  attack.Events.OnEnd = [&] { ends += 10; };
  playThrough();
  EXPECT_EQ(shared, 3);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(ends, 11);
  attack.Events.Clear();
  playThrough();
  EXPECT_EQ(shared, 3);
  EXPECT_EQ(ends, 11);
}
