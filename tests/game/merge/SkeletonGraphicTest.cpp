// The 2D skeleton stand-in as the story uses it: plays that complete, loops, a frozen time scale and
// timelines that move, scale and fade child bones from their rest pose.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "game/merge/SkeletonGraphic.h"

namespace {
using game::BoneKey;
using game::RibbonMotion;
using game::SkeletonGraphic;

// Plays hand-made animations on a skeleton whose single bone is a child object named "fish", then
// reads the child's position, scale and alpha. A timeline finds its bone by name, and its keys are
// applied on top of the pose the child had at rest. IsComplete speaks for the animation currently
// on a track, so a queued one starts out incomplete when its turn comes.
class SkeletonGraphicTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = engine::GameObject::CreateUI("skeleton");
    fish = engine::GameObject::CreateUI("fish", root->transform());
    // This is the rest pose the key offsets are added to: x 100, y 50, and the alpha of 0.8 set
    // below.
    fish->rectTransform()->Place({0.5f, 0.5f}, {100, 50}, {40, 40});
    image = fish->AddComponent<engine::Image>();
    image->color.a = 0.8f;
    skeleton = root->AddComponent<SkeletonGraphic>();
    // "swim" moves, grows and fades the fish in over one second, "idle" bobs it between two
    // heights, and "lost" names a bone that does not exist.
    skeleton->animations = {
        {"swim", 1.0f, RibbonMotion::Still,
         {{"fish", {BoneKey{0, {0, 0}, 0, {1, 1}, 0}, BoneKey{1, {200, -40}, 0, {2, 2}, 1}}}}},
        {"idle", 0.5f, RibbonMotion::Still, {{"fish", {BoneKey{0, {200, -40}}, BoneKey{0.5f, {200, -20}}}}}},
        {"lost", 0.5f, RibbonMotion::Still, {{"nobody", {BoneKey{0, {10, 0}}}}}}};
  }
  engine::GameObject* root = nullptr;
  engine::GameObject* fish = nullptr;
  engine::Image* image = nullptr;
  SkeletonGraphic* skeleton = nullptr;
};

TEST_F(SkeletonGraphicTest, APlayOnceCompletesAtItsEndAndMovesItsBoneFromTheRestPose) {
  ASSERT_TRUE(skeleton->SetAnimation(0, "swim", false));
  EXPECT_FALSE(skeleton->IsComplete(0));
  // No frame has run yet. The first key's alpha of 0 times the rest alpha of 0.8 gives 0.
  EXPECT_NEAR(image->color.a, 0, 1e-5f) << "the first key applies at once";
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(skeleton->IsComplete(0));
  const engine::Vec2 half = fish->rectTransform()->anchoredPosition();
  // Half of the offset (200, -40) is (100, -20), which added to the rest position (100, 50) gives
  // (200, 30).
  EXPECT_NEAR(half.x, 200, 1e-3f);  // eased: half-way in time is half-way in place
  EXPECT_NEAR(half.y, 30, 1e-3f);
  engine::Engine::RunFor(0.6);
  EXPECT_TRUE(skeleton->IsComplete(0));
  // At the end the full offset applies: 100 + 200 = 300.
  EXPECT_NEAR(fish->rectTransform()->anchoredPosition().x, 300, 1e-3f);
  EXPECT_NEAR(fish->transform()->localScale().x, 2, 1e-4f);
  EXPECT_NEAR(image->color.a, 0.8f, 1e-5f) << "alpha multiplies the rest alpha";
}

TEST_F(SkeletonGraphicTest, ALoopCompletesAfterOneRoundAndKeepsPlaying) {
  skeleton->SetAnimation(0, "idle", true);
  engine::Engine::RunFor(0.3);
  EXPECT_FALSE(skeleton->IsComplete(0));
  // The total is now 1.2 seconds, over two rounds of the 0.5 second loop.
  engine::Engine::RunFor(0.9);
  EXPECT_TRUE(skeleton->IsComplete(0));
  EXPECT_EQ(skeleton->CurrentAnimation(0), "idle");
  // The loop moves between y 10 and 30, so a value above 10 shows that it has left its first key.
  EXPECT_GT(fish->rectTransform()->anchoredPosition().y, 10.0f) << "still bobbing round its offset";
}

TEST_F(SkeletonGraphicTest, TimeScaleZeroFreezesAPlayShortOfItsEnd) {
  skeleton->SetAnimation(0, "swim", false);
  engine::Engine::RunFor(0.4);
  // Only the skeleton's own time stops; the engine runs on for three seconds and must not move the
  // fish.
  skeleton->timeScale = 0;
  const float x = fish->rectTransform()->anchoredPosition().x;
  engine::Engine::RunFor(3);
  EXPECT_FALSE(skeleton->IsComplete(0));
  EXPECT_FLOAT_EQ(fish->rectTransform()->anchoredPosition().x, x);
}

TEST_F(SkeletonGraphicTest, AQueuedAnimationIsNotCompleteUntilItHasPlayed) {
  skeleton->SetAnimation(0, "swim", false);
  skeleton->AddAnimation(0, "lost", false, 0);
  // The first animation lasts one second, so the queued one is 0.1 seconds into its 0.5.
  engine::Engine::RunFor(1.1);
  EXPECT_EQ(skeleton->CurrentAnimation(0), "lost");
  EXPECT_FALSE(skeleton->IsComplete(0));
  engine::Engine::RunFor(0.6);
  EXPECT_TRUE(skeleton->IsComplete(0));
}

TEST_F(SkeletonGraphicTest, AMissingBoneIsReportedOnceAndTheRestPlays) {
  skeleton->SetAnimation(0, "lost", false);
  engine::Engine::RunFor(1);
  // The timeline is played over many frames but the message appears once, and the missing bone
  // does not keep the animation from finishing.
  EXPECT_EQ(log.Count("no bone \"nobody\""), 1);
  EXPECT_TRUE(skeleton->IsComplete(0));
  EXPECT_FALSE(skeleton->IsComplete(1)) << "an empty track";
}

}  // namespace
