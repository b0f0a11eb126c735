// What each kind of tween drives: jumps, rotations, scales, punches, shakes, UI values, the camera and setters.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <cmath>

using namespace engine;

namespace {
// Frames of 1/60 s in one second.
constexpr int kSecond = 60;

// Turn about Y in degrees. The tests rely on it running up to 360 and wrapping, so a turn back of
// 5 degrees reads 355.
float Yaw(const Transform* t) { return math::ToEuler(t->localRotation()).y; }
}  // namespace

class TweenKindsTest : public testsupport::EngineTest {
 protected:
  Transform* NewTransform(const char* name = "t") { return GameObject::Create(name)->transform(); }
  RectTransform* NewRect() { return GameObject::CreateUI("rect")->rectTransform(); }
};

TEST_F(TweenKindsTest, JumpHopsAboveTheStraightPathAndLandsOnTheTarget) {
  Transform* one = NewTransform("one");
  Transform* two = NewTransform("two");
  // Half way, the straight path is at y = 1 and the single hop adds its full height of 8, giving
  // 9.
  Tween::LocalJump(one, {4, 2, 0}, 8.0f, 1, 1.0f).SetEase(Ease::Linear);
  // Two hops in one second take 0.5 s each: on the ground at 0.5 s, at the top of the second at
  // 0.75 s.
  Tween::Jump(two, {0, 0, 4}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
  Frames(kSecond / 2);
  EXPECT_NEAR(one->localPosition().x, 2.0f, 1e-4f);
  EXPECT_NEAR(one->localPosition().y, 1.0f + 8.0f, 1e-3f) << "the top of the only hop, above the path";
  EXPECT_NEAR(two->position().y, 0.0f, 1e-3f) << "between two hops";
  Frames(kSecond / 4);
  EXPECT_NEAR(two->position().y, 1.0f, 1e-3f) << "the top of the second hop";
  Frames(kSecond / 4);
  // Compared exactly, as the end of a tween has to give the target itself and not a rounded sum of
  // steps.
  EXPECT_EQ(one->localPosition(), Vec3(4, 2, 0));
  EXPECT_EQ(two->position(), Vec3(0, 0, 4));
}

TEST_F(TweenKindsTest, RotateFastTakesTheShortestWay) {
  Transform* t = NewTransform();
  // From 0 to 350 the short way is -10 degrees, so half of it is -5, read as 355.
  Tween::LocalRotate(t, {0, 350, 0}, 1.0f).SetEase(Ease::Linear);
  Frames(kSecond / 2);
  EXPECT_NEAR(Yaw(t), 355.0f, 0.05f) << "turned back 5 degrees, not forward 175";
  Frames(kSecond / 2);
  EXPECT_NEAR(Yaw(t), 350.0f, 0.05f);
}

TEST_F(TweenKindsTest, RotateBeyond360TurnsFullCircles) {
  Transform* t = NewTransform();
  t->SetLocalEulerAngles({0, 30, 0});
  // Relative, so the turn runs from 30 to 750 degrees. A quarter of the way is 30 + 180 = 210.
  TweenHandle h = Tween::LocalRotate(t, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetRelative().SetEase(Ease::Linear);
  float turned = 0, last = Yaw(t);
  // The end yaw equals the start yaw, so only the sum of the steps can show that two full circles
  // were made.
  h.OnUpdate([&] {
    float now = Yaw(t);
    float step = now - last;
    // Each frame turns 12 degrees. Where yaw wraps from 354 to 6 the difference is -348, and
    // adding 360 gives 12 again.
    if (step < -180) step += 360;
    turned += step;
    last = now;
  });
  Frames(kSecond / 4);
  EXPECT_NEAR(Yaw(t), 210.0f, 0.05f);
  Frames(kSecond);
  EXPECT_NEAR(turned, 720.0f, 0.5f);
  EXPECT_NEAR(Yaw(t), 30.0f, 0.05f);
}

TEST_F(TweenKindsTest, WorldRotateAndLocalAxisAdd) {
  Transform* parent = NewTransform("parent");
  parent->SetLocalEulerAngles({0, 90, 0});
  Transform* child = GameObject::Create("child", parent)->transform();
  // The target is in world space. Under a parent turned by 90, a world yaw of 180 leaves a local
  // yaw of 90.
  Tween::Rotate(child, {0, 180, 0}, 0.5f);
  Transform* spinner = NewTransform("spinner");
  spinner->SetLocalEulerAngles({90, 0, 0});
  Tween::LocalRotate(spinner, {0, 0, 90}, 0.5f, RotateMode::LocalAxisAdd);
  Frames(kSecond / 2);
  EXPECT_NEAR(math::ToEuler(child->rotation()).y, 180.0f, 0.05f);
  EXPECT_NEAR(math::ToEuler(child->localRotation()).y, 90.0f, 0.05f);
  // The added turn stands on the right of the product, so it goes about the spinner's own Z axis
  // after its tilt, not about the parent's.
  const Quat expected = math::Euler(90, 0, 0) * math::Euler(0, 0, 90);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::fabs(glm::dot(spinner->localRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(TweenKindsTest, ScaleAllAxesOrOne) {
  Transform* all = NewTransform("all");
  Transform* squash = NewTransform("squash");
  squash->SetLocalScale({2, 2, 2});
  Tween::Scale(all, 3.0f, 0.5f);
  // The landing squash: Y to 0.8 of itself, down and back.
  Tween::ScaleY(squash, 0.8f * squash->localScale().y, 0.3f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Flash);
  // 18 frames are 0.3 s, the end of the first loop: Y is at 2 * 0.8 = 1.6 and the other axes are
  // untouched.
  Frames(18);
  EXPECT_NEAR(squash->localScale().y, 1.6f, 1e-5f);
  EXPECT_FLOAT_EQ(squash->localScale().x, 2.0f);
  Frames(18);
  // After 36 frames, or 0.6 s, the 0.5 s scale is over and the second Yoyo loop has brought the
  // squash back.
  EXPECT_EQ(all->localScale(), Vec3(3, 3, 3));
  EXPECT_EQ(squash->localScale(), Vec3(2, 2, 2));
}

TEST_F(TweenKindsTest, PunchScaleSwingsAndSettlesOnTheStart) {
  Transform* t = NewTransform();
  float maxX = 1, minX = 1;
  Tween::PunchScale(t, {0.5f, 0, 0}, 0.8f, 4, 0.5f).OnUpdate([&] {
    maxX = std::max(maxX, t->localScale().x);
    minX = std::min(minX, t->localScale().x);
  });
  Frames(6);  // 0.1 s: the top of the first of 4 swings
  // At 0.1 of 0.8 s an eighth of the punch has faded, leaving 0.5 * 0.875 = 0.4375 and a scale of
  // 1.4375.
  EXPECT_NEAR(t->localScale().x, 1.0f + 0.5f * (1.0f - 0.125f), 1e-4f);
  Frames(kSecond);
  EXPECT_GT(maxX, 1.4f);
  EXPECT_LT(minX, 1.0f) << "swings back past the start";
  // The lower bound is 1 - 0.25 = 0.75, against a peak of almost 1.5 on the other side.
  EXPECT_GT(minX, 1.0f - 0.5f * 0.5f) << "elasticity halves the swings back";
  EXPECT_EQ(t->localScale(), Vec3(1, 1, 1));
}

TEST_F(TweenKindsTest, ShakeStaysWithinStrengthMovesEveryFrameAndReturnsToTheStart) {
  Transform* t = NewTransform();
  t->SetLocalPosition({1, 2, 3});
  int frames = 0, moved = 0;
  float maxOffset = 0;
  Vec3 last = t->localPosition();
  Tween::ShakePosition(t, 1.2f, 0.5f, 6, 90, false, true).OnUpdate([&] {
    ++frames;
    const Vec3 p = t->localPosition();
    // Counts real changes of position, so a shake that holds one offset over several frames would
    // fail the check on moved.
    if (glm::length(p - last) > 1e-6f) ++moved;
    maxOffset = std::max(maxOffset, glm::length(p - Vec3(1, 2, 3)));
    last = p;
  });
  Frames(80);
  // 1.2 s is 72 frames. The 8 extra ones must bring no further callback.
  EXPECT_EQ(frames, 72);
  EXPECT_GT(moved, 60);
  // The limit holds for the length of the whole offset, not for each axis on its own.
  EXPECT_LE(maxOffset, 0.5f + 1e-5f);
  EXPECT_GT(maxOffset, 0.1f);
  EXPECT_EQ(t->localPosition(), Vec3(1, 2, 3));
}

TEST_F(TweenKindsTest, ShakeRepeatsUnderTheSameSeedAndSnapsWhenAsked) {
  auto path = [&](bool snapping) {
    // Seeded before the tween is made, so every call draws the same random numbers. The fresh
    // transform gives each path the same start.
    Random::Seed(7);
    Transform* t = NewTransform();
    std::vector<Vec3> points;
    Tween::ShakePosition(t, 0.5f, 10.0f, 10, 90, snapping, false).OnUpdate([&] { points.push_back(t->localPosition()); });
    // The tween lasts 30 frames; the extra one shows that the callback has stopped, as the size
    // check confirms.
    Frames(31);
    return points;
  };
  const auto a = path(false);
  const auto b = path(false);
  ASSERT_EQ(a.size(), 30u);
  EXPECT_EQ(a, b);
  bool fractional = false;
  for (const Vec3& p : a) fractional = fractional || p.x != std::nearbyint(p.x);
  EXPECT_TRUE(fractional) << "no snapping: positions are not rounded";
  for (const Vec3& p : path(true)) {
    EXPECT_EQ(p.x, std::nearbyint(p.x));
    EXPECT_EQ(p.y, std::nearbyint(p.y));
  }
}

TEST_F(TweenKindsTest, ShakeAnchorPosStaysInThePlane) {
  RectTransform* r = NewRect();
  r->SetAnchoredPosition({10, 20});
  float maxOffset = 0;
  Tween::ShakeAnchorPos(r, 0.3f, 100.0f, 10).OnUpdate(
      [&] { maxOffset = std::max(maxOffset, glm::length(r->anchoredPosition() - Vec2(10, 20))); });
  // 0.3 s is 18 frames, so this stops in mid-shake and the 10 frames further down run past the
  // end.
  Frames(10);
  EXPECT_GT(maxOffset, 10.0f);
  EXPECT_LE(maxOffset, 100.0f + 1e-3f);
  EXPECT_FLOAT_EQ(r->localPosition().z, 0.0f);
  Frames(10);
  EXPECT_EQ(r->anchoredPosition(), Vec2(10, 20));
}

TEST_F(TweenKindsTest, CompletingAShakeRestoresTheStartAtOnce) {
  RectTransform* r = NewRect();
  Tween::ShakePosition(r, 0.3f, 100.0f, 10);
  Frames(5);
  // Proves the shake had moved the rect; otherwise the check after Complete would show nothing.
  EXPECT_NE(r->localPosition(), Vec3(0));
  // Finds the tween by its target and jumps to its end state, which for a shake is the place it
  // began. No frame is needed.
  Tween::Complete(r);
  EXPECT_EQ(r->localPosition(), Vec3(0));
}

TEST_F(TweenKindsTest, UiValuesAndTheFieldOfView) {
  GameObject* panel = GameObject::CreateUI("panel");
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* image = panel->AddComponent<Image>();
  auto* camera = GameObject::Create("cam")->AddComponent<Camera>();
  RectTransform* rect = panel->rectTransform();
  rect->SetAnchoredPosition({5, 6});
  RectTransform* other = NewRect();
  other->SetAnchoredPosition({1, 2});
  image->color = Color(1, 0.5f, 0.25f, 1);
  Tween::Fade(group, 0.0f, 0.5f);
  Tween::Fade(image, 0.25f, 0.5f);
  // Size and anchored position are driven on the same rect over the same time, and neither tween
  // may stop the other.
  Tween::Size(rect, {0, 0}, 0.5f);
  Tween::AnchorPos(rect, {50, 60}, 0.5f);
  // The target is an offset here: 2 - 800 = -798, with x left alone.
  Tween::AnchorPosY(other, -800.0f, 0.5f).SetRelative();
  Tween::FieldOfView(camera, 40.0f, 0.5f);
  Frames(30);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(image->color, Color(1, 0.5f, 0.25f, 0.25f)) << "only the alpha fades";
  EXPECT_EQ(rect->sizeDelta(), Vec2(0, 0));
  EXPECT_EQ(rect->anchoredPosition(), Vec2(50, 60));
  EXPECT_EQ(rect->localPosition(), Vec3(50, 60, 0)) << "layout follows the anchored position";
  EXPECT_EQ(other->anchoredPosition(), Vec2(1, -798));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
}

TEST_F(TweenKindsTest, SetterTweensOfFloatIntAndVector) {
  float f = 1;
  int counted = 100, steps = 0;
  Vec3 v{0, 0, 0};
  std::vector<int> written;
  // The getter supplies the start value, so f runs from 1 to 3 and is at 2 after 15 of its 30
  // frames.
  Tween::To([&] { return f; }, [&](float x) { f = x; }, 3.0f, 0.5f).SetEase(Ease::Linear);
  // The setter stores the value and records it, so the order of all writes can be checked below.
  Tween::To([&] { return counted; }, [&](int x) { written.push_back(counted = x); }, 250, 1.0f)
      .SetDelay(0.5f)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { ++steps; });
  Tween::To([&] { return v; }, [&](const Vec3& x) { v = x; }, Vec3(2, 4, 6), 0.5f).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(f, 2.0f, 1e-5f);
  EXPECT_EQ(v, Vec3(1, 2, 3));
  EXPECT_EQ(counted, 100) << "still in its delay";
  Frames(15 + kSecond);
  EXPECT_FLOAT_EQ(f, 3.0f);
  EXPECT_EQ(counted, 250);
  // The delay ends in frame 30, which writes 100; the 60 frames after it carry the count to 250.
  EXPECT_EQ(steps, kSecond + 1) << "the frame the delay ends writes the start";
  ASSERT_FALSE(written.empty());
  for (size_t i = 1; i < written.size(); ++i) EXPECT_LE(written[i - 1], written[i]);
  // With 61 writes the middle one is index 30, half way from 100 to 250.
  EXPECT_EQ(written[written.size() / 2], 175);
}

TEST_F(TweenKindsTest, AYoyoShakeShakesOnEveryLoopAndEndsOnTheStart) {
  Transform* t = NewTransform();
  int shakenFrames = 0;
  Tween::ShakePosition(t, 0.5f, 1.0f, 10).SetLoops(2, LoopType::Yoyo).OnUpdate([&] {
    // Counts frames spent away from the start, so a second loop that stood still would add next to
    // nothing.
    if (glm::length(t->localPosition()) > 1e-4f) ++shakenFrames;
  });
  // One loop is 30 frames, so this count takes in the first loop and at most one frame of the
  // second.
  Frames(31);
  const int firstLoop = shakenFrames;
  Frames(30);
  EXPECT_GT(firstLoop, 20);
  EXPECT_GT(shakenFrames - firstLoop, 20);
  EXPECT_EQ(t->localPosition(), Vec3(0));
}
