/*
 * These tests place virtual cameras as shots and check what CameraBrain does with the real camera
 * after a number of engine frames. On a frame the brain picks the live shot, cuts or blends to it,
 * and adds the shake from active impulses. Changes to shots, targets and impulses are therefore
 * made first and read back after Frames. A frame is 1/60 s, so blend, damping and decay times
 * translate directly into frame counts.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraImpulses.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/World.h"

#include <algorithm>

using namespace engine;

namespace {

// The brain sits on the same object as the Camera it drives. A second brain without one is covered
// by the last test.
class CameraRigTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* g = GameObject::Create("Main Camera");
    camera = g->AddComponent<Camera>();
    brain = g->AddComponent<CameraBrain>();
    // One second is 60 frames, so a frame count over 60 is the share of a default blend that has
    // passed.
    brain->defaultBlendDuration = 1.0f;
  }
  // Builds a shot with the default blend time. No frame runs in here, so one made with enabled =
  // false is off before the brain can pick it.
  VirtualCamera* Shot(const char* name, Vec3 position, float fov, int priority, bool enabled = true) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(position);
    auto* v = g->AddComponent<VirtualCamera>();
    v->fieldOfView = fov;
    v->priority = priority;
    v->SetEnabled(enabled);
    return v;
  }
  Vec3 CameraPosition() const { return camera->transform()->position(); }
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, FirstShotCutsThenANewShotBlendsOverTheDuration) {
  Shot("playerViewCamera", {0, 0, 0}, 60, 10);
  VirtualCamera* battle = Shot("battleCamera", {10, 0, 0}, 40, 20, false);
  Frames(1);
  EXPECT_EQ(CameraPosition(), Vec3(0, 0, 0)) << "the first shot is taken at once";
  EXPECT_FALSE(brain->IsBlending());

  battle->SetEnabled(true);
  Frames(30);  // half of the 1 s blend
  EXPECT_EQ(brain->ActiveVirtualCamera(), battle);
  EXPECT_TRUE(brain->IsBlending());
  // Halfway, x is between 0 and 10 at 5, and the field of view between 60 and 40 at 50. The
  // tolerances leave room for a frame more or less.
  EXPECT_NEAR(CameraPosition().x, 5.0f, 0.5f);
  EXPECT_NEAR(camera->fieldOfView, 50.0f, 1.0f);

  // 30 + 31 = 61 frames, one past the blend, so the end values can be compared exactly.
  Frames(31);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(CameraPosition(), Vec3(10, 0, 0));
  EXPECT_EQ(camera->fieldOfView, 40.0f);
}

TEST_F(CameraRigTest, ABlendInDurationOnTheShotOverridesTheDefaultAndZeroCuts) {
  Shot("a", {0, 0, 0}, 60, 10);
  VirtualCamera* b = Shot("b", {0, 10, 0}, 60, 20, false);
  VirtualCamera* c = Shot("c", {0, 0, 10}, 60, 30, false);
  b->blendInDuration = 0.5f;
  c->blendInDuration = 0;
  Frames(1);
  b->SetEnabled(true);
  // 0.5 s is 30 frames, plus one. Under the 1 s default the camera would still be on its way here.
  Frames(31);
  EXPECT_EQ(CameraPosition(), Vec3(0, 10, 0));
  c->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(CameraPosition(), Vec3(0, 0, 10));
}

TEST_F(CameraRigTest, LiveShotIsTheHighestPriorityThenTheLatestEnabledOnADrawnLayer) {
  VirtualCamera* low = Shot("low", {1, 0, 0}, 60, 5);
  VirtualCamera* first = Shot("first", {2, 0, 0}, 60, 10);
  VirtualCamera* second = Shot("second", {3, 0, 0}, 60, 10);
  VirtualCamera* hidden = Shot("hidden", {4, 0, 0}, 60, 99);
  hidden->gameObject()->SetLayer(7);
  // Clears bit 7 only, so the shot with priority 99 is out of the running although it is enabled.
  camera->cullingMask = ~(1u << 7);
  Frames(1);
  // The first and second shots tie at priority 10; the second was enabled later and wins.
  EXPECT_EQ(brain->ActiveVirtualCamera(), second);
  first->SetEnabled(false);
  first->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), first) << "re-enabling makes it the latest";
  first->gameObject()->SetActive(false);
  second->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), low);
  Destroy(low->gameObject());
  Frames(1);
  // The hidden shot still exists, but it does not count as live even when nothing else is left.
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  // The blend towards the low shot had only just begun when that shot was destroyed, so this
  // position lies between shots. It must be held, not carried on to the end.
  Vec3 before = CameraPosition();
  Frames(5);
  EXPECT_EQ(CameraPosition(), before) << "with no shot the camera stays where it was";
}

TEST_F(CameraRigTest, SwitchingInMidBlendNeverJumps) {
  VirtualCamera* a = Shot("a", {0, 0, 0}, 60, 10);
  VirtualCamera* b = Shot("b", {10, 0, 0}, 60, 20, false);
  Frames(1);
  b->SetEnabled(true);
  // A third of the way into the blend to b.
  Frames(20);
  b->SetEnabled(false);  // back to a, from wherever the camera is
  float largestStep = 0;
  // Read before the next frame, so the first step measured includes the switch itself.
  Vec3 last = CameraPosition();
  // 70 frames outlast the full second of the new blend back to a.
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    largestStep = std::max(largestStep, glm::length(CameraPosition() - last));
    last = CameraPosition();
  }
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_EQ(CameraPosition(), Vec3(0, 0, 0));
  // An even blend over 10 units moves about 0.17 per frame. Starting over from either shot's own
  // position would show up as a much larger step.
  EXPECT_LT(largestStep, 0.5f) << "a 1 s blend over at most 10 units moves well under this per frame";
}

TEST_F(CameraRigTest, FollowOffsetAndLookAt) {
  GameObject* hero = GameObject::Create("hero");
  hero->transform()->SetPosition({5, 0, 5});
  VirtualCamera* v = Shot("cmHero", {0, 0, 0}, 35, 10);
  v->follow = hero->transform();
  v->followOffset = {0, 2, -4};
  v->lookAt = hero->transform();
  Frames(1);
  // Target plus offset: (5, 0, 5) + (0, 2, -4) = (5, 2, 1). No damping is set, so the camera gets
  // there within the frame.
  EXPECT_EQ(CameraPosition(), Vec3(5, 2, 1));
  Vec3 toHero = glm::normalize(Vec3(5, 0, 5) - Vec3(5, 2, 1));
  // The dot product of two unit vectors is 1 when they point the same way.
  EXPECT_NEAR(glm::dot(camera->transform()->forward(), toHero), 1.0f, 1e-4f);
  hero->transform()->SetPosition({6, 0, 5});
  v->followOffset.z = -5;  // a swipe moves the offset
  Frames(1);
  EXPECT_EQ(CameraPosition(), Vec3(6, 2, 0));
  v->fieldOfView = 30;  // a zoom on the shot reaches the camera
  Frames(1);
  EXPECT_EQ(camera->fieldOfView, 30.0f);
}

TEST_F(CameraRigTest, ADampedFollowStartsOnItsTargetThenGlidesAfterIt) {
  GameObject* point = GameObject::Create("lookPoint");
  VirtualCamera* v = Shot("battle", {0, 0, 0}, 50, 10);
  v->follow = point->transform();
  v->followOffset = {0, 10, -10};
  v->followDamping = 1.0f;
  Frames(1);
  EXPECT_EQ(CameraPosition(), Vec3(0, 10, -10)) << "a shown shot starts on its target";
  point->transform()->SetPosition({4, 0, 0});
  Frames(1);
  EXPECT_GT(CameraPosition().x, 0.0f);
  EXPECT_LT(CameraPosition().x, 0.5f) << "no jump when the target moves";
  Frames(59);  // one second at 60 frames a second
  // With a damping of 1, about 95% of the distance is covered after one second: 4 * 0.95 = 3.8.
  EXPECT_NEAR(CameraPosition().x, 4 * 0.95f, 0.1f);
  Frames(240);
  EXPECT_NEAR(CameraPosition().x, 4.0f, 1e-3f);
}

TEST_F(CameraRigTest, ImpulseShakesTheLiveCameraAndDecaysToNothing) {
  Shot("battleCamera", {0, 5, -10}, 60, 10);
  auto* source = GameObject::Create("shakeSource")->AddComponent<ImpulseSource>();
  Frames(1);
  source->GenerateImpulse(Vec3(0, -0.5f, 0));
  EXPECT_EQ(CameraImpulses::ActiveCount(), 1);
  const float duration = source->settings.attackTime + source->settings.sustainTime + source->settings.decayTime;
  // The cast rounds down, and the two extra frames carry the loop past the end of the impulse.
  const int frames = static_cast<int>(duration * 60) + 2;
  float earlyPeak = 0, latePeak = 0;
  for (int i = 0; i < frames; ++i) {
    Frames(1);
    // The shot follows nothing, so any distance from its position is shake.
    float shake = glm::length(CameraPosition() - Vec3(0, 5, -10));
    EXPECT_LE(shake, 0.5f * 1.31f + 1e-4f) << "never more than the push plus its wobble";
    // Compares the first third of the run with the last sixth, to show decay without relying on
    // the exact shape of the wobble.
    if (i < frames / 3) earlyPeak = std::max(earlyPeak, shake);
    if (i > frames * 5 / 6) latePeak = std::max(latePeak, shake);
  }
  EXPECT_GT(earlyPeak, 0.1f);
  EXPECT_LT(latePeak, earlyPeak * 0.5f);
  EXPECT_EQ(CameraImpulses::ActiveCount(), 0);
  EXPECT_EQ(CameraPosition(), Vec3(0, 5, -10)) << "nothing left once it has decayed";
  EXPECT_EQ(brain->ShakeOffset(), Vec3(0));
}

TEST_F(CameraRigTest, AnImpulseFarAwayDoesNotReachAndPausedTimeHoldsIt) {
  Shot("battleCamera", {0, 0, 0}, 60, 10);
  auto* source = GameObject::Create("impulseSource")->AddComponent<ImpulseSource>();
  source->settings.impactRadius = 5;
  source->settings.dissipationDistance = 5;
  Frames(1);
  // 100 units away, far beyond the radius of 5 and the 5 over which the push fades out.
  source->GenerateImpulseAt({100, 0, 0}, {0, -3, 0});
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    EXPECT_EQ(CameraPosition(), Vec3(0));
  }
  Time::SetTimeScale(0);
  source->GenerateImpulseAt({0, 0, 0}, {0, -3, 0});
  // Far longer than the shake lasts, as the 120 frames below show once time runs again.
  Frames(200);
  EXPECT_GE(CameraImpulses::ActiveCount(), 1) << "a paused game does not age the shake";
  Time::SetTimeScale(1);
  Frames(120);
  EXPECT_EQ(CameraImpulses::ActiveCount(), 0);
}

// The shake draws from the shared generator, so a seeded run repeats it exactly.
TEST_F(CameraRigTest, ShakeRepeatsUnderTheSameSeed) {
  // Seeds again on each call, since the first run uses up random numbers, and clears old impulses
  // so they cannot add to the new one.
  auto run = [this] {
    Random::Seed(77);
    CameraImpulses::Clear();
    Frames(1);
    CameraImpulses::Generate({0, 0, 0}, {0.3f, -0.5f, 0}, ImpulseSettings{});
    std::vector<Vec3> path;
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      path.push_back(brain->ShakeOffset());
    }
    return path;
  };
  Shot("battleCamera", {0, 0, 0}, 60, 10);
  std::vector<Vec3> first = run();
  std::vector<Vec3> second = run();
  // Compared exactly, offset by offset, over 30 frames.
  EXPECT_EQ(first, second);
}

TEST_F(CameraRigTest, APoolFullOfImpulsesMakesRoomInsteadOfGrowing) {
  Shot("battleCamera", {0, 0, 0}, 60, 10);
  // No frame runs in between, so none of these can expire. The ten beyond capacity have to
  // displace others.
  for (int i = 0; i < CameraImpulses::kCapacity + 10; ++i) CameraImpulses::Generate({0, 0, 0}, {0, -0.1f, 0}, ImpulseSettings{});
  EXPECT_EQ(CameraImpulses::ActiveCount(), CameraImpulses::kCapacity);
  Frames(120);
  EXPECT_EQ(CameraImpulses::ActiveCount(), 0);
}

TEST_F(CameraRigTest, ABrainWithoutACameraReportsItOnce) {
  auto* lonely = GameObject::Create("rig")->AddComponent<CameraBrain>();
  Shot("a", {1, 0, 0}, 60, 10);
  Frames(3);
  // Three frames, one message: the brain does not report again on later frames.
  EXPECT_EQ(log.Count("has no Camera"), 1);
  // The live shot is at x = 1, so staying at the origin shows that this brain did not move its own
  // object.
  EXPECT_EQ(lonely->transform()->position(), Vec3(0));
  EXPECT_EQ(CameraPosition(), Vec3(1, 0, 0)) << "the other brain works on";
}

}  // namespace
