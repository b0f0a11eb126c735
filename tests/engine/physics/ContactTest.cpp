// Contact hooks: once per contact start, only between layers that touch, safe when hooks destroy things.
#include "PhysicsScene.h"

#include "engine/World.h"

using namespace engine;
using namespace physicstest;

namespace {

// Drives contact hooks with small scenes: a test builds shapes, gives some of them bodies, sets
// velocities or lets gravity act, steps frames, and then reads what was heard. Listening is done
// by Recorder components, or by two counting behaviours where the hooks themselves destroy
// objects. Contacts carry over from frame to frame, so the frame counts matter: each must be long
// enough for the shapes to meet, part or settle. The layer matrix is shared by the whole physics
// world and decides which pairs can meet at all.
class ContactTest : public testsupport::EngineTest {};

using Names = std::vector<std::string>;

TEST_F(ContactTest, TriggerEnterIsRaisedOncePerContactOnBothObjects) {
  GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, 0, true);
  auto* zoneLog = zone->AddComponent<Recorder>();
  GameObject* ball = Ball("ball", {0, 0, 0}, 0.5f);
  auto* ballLog = ball->AddComponent<Recorder>();
  Rigidbody* rb = Body(ball, false);

  Frames(60);  // resting inside the whole second
  EXPECT_EQ(zoneLog->enters, Names{"ball"});
  EXPECT_EQ(ballLog->enters, Names{"zone"});
  EXPECT_TRUE(zoneLog->exits.empty());

  // Thirty frames are half a second, so the ball travels about 5 units. The zone's face is at 2
  // and the ball's radius is 0.5, so the contact ends once the centre passes 2.5.
  rb->SetVelocity({10, 0, 0});
  Frames(30);
  EXPECT_EQ(zoneLog->exits, Names{"ball"});
  EXPECT_EQ(ballLog->exits, Names{"zone"});

  // From about x = 5 the ball crosses the zone completely and ends near -5, which adds both a
  // second enter and a second exit.
  rb->SetVelocity({-10, 0, 0});
  Frames(60);
  EXPECT_EQ(zoneLog->enters, (Names{"ball", "ball"})) << "coming back is a new contact";
  EXPECT_EQ(zoneLog->exits, (Names{"ball", "ball"}));
  EXPECT_TRUE(zoneLog->collisions.empty()) << "a trigger gives no collision hooks";
  EXPECT_TRUE(zoneLog->allInFixedStep);
  EXPECT_TRUE(ballLog->allInFixedStep);
}

TEST_F(ContactTest, TriggersNeedARigidbodyOnOneSide) {
  auto* zoneLog = Box("zone", {0, 0, 0}, {4, 4, 4}, 0, true)->AddComponent<Recorder>();
  Box("crate", {0, 0, 0}, {1, 1, 1});  // static inside a static trigger
  Frames(10);
  EXPECT_TRUE(zoneLog->enters.empty());
}

TEST_F(ContactTest, CollisionEnterComesOnlyFromLayersThatTouch) {
  constexpr int kCoin = 10, kGround = 11;
  // Only the pair of layers 10 and 0 is switched off. The coin still meets layer 11, which both
  // the ground and the glow use.
  Physics::SetLayerCollision(kCoin, 0, false);
  Ground("ground", kGround);
  Box("crate", {0, 2, 0}, {2, 0.5f, 2}, 0);                // solid, in the way, on a layer coins pass
  Box("glow", {0, 4, 0}, {2, 0.5f, 2}, kGround, true);     // a trigger: no collision hooks
  GameObject* coin = Ball("coin", {0, 6, 0}, 0.25f, kCoin);
  auto* coinLog = coin->AddComponent<Recorder>();
  Body(coin);

  Frames(120);
  EXPECT_EQ(coinLog->collisions, Names{"ground"});
  EXPECT_EQ(coinLog->enters, Names{"glow"});
  EXPECT_NEAR(coin->transform()->position().y, 0.25f, 0.03f) << "fell through the crate, rests on the ground";
  // This must be an ASSERT: the next line reads hits[0], which does not exist if the list is
  // empty.
  ASSERT_EQ(coinLog->hits.size(), 1u);
  const Collision& hit = coinLog->hits[0];
  EXPECT_EQ(hit.gameObject()->layer(), kGround);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_GT(hit.normal.y, 0.99f) << "from the ground towards the coin";
  // Falling from 6 to 0.25 gives roughly sqrt(2 * 9.81 * 5.75), about 10.6, so the bound of 5
  // leaves plenty of room while still fixing the sign.
  EXPECT_GT(hit.relativeVelocity.y, 5.0f) << "the ground rushing up at the falling coin";
  EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
  EXPECT_TRUE(coinLog->allInFixedStep);
}

TEST_F(ContactTest, BothSidesOfACollisionHearOfItWithOpposedNormals) {
  GameObject* left = Ball("left", {-2, 0, 0}, 0.5f);
  GameObject* right = Ball("right", {2, 0, 0}, 0.5f);
  auto* leftLog = left->AddComponent<Recorder>();
  auto* rightLog = right->AddComponent<Recorder>();
  // The centres start 4 apart and touch at 1 apart, so the left ball needs 3 units, or 0.75
  // seconds, to arrive. The 60 frames below cover that.
  Body(left, false)->SetVelocity({4, 0, 0});
  Rigidbody* rightBody = Body(right, false);
  Frames(60);
  ASSERT_EQ(leftLog->hits.size(), 1u);
  ASSERT_EQ(rightLog->hits.size(), 1u);
  EXPECT_EQ(leftLog->hits[0].rigidbody, rightBody);
  EXPECT_LT(leftLog->hits[0].normal.x, -0.99f);
  EXPECT_GT(rightLog->hits[0].normal.x, 0.99f);
  // The velocity is the other object's minus the listener's own: 0 - 4 = -4 as the left ball hears
  // it.
  EXPECT_NEAR(leftLog->hits[0].relativeVelocity.x, -4.0f, 0.1f);
  EXPECT_GT(rightBody->velocity().x, 1.0f) << "the struck ball was pushed on";
}

TEST_F(ContactTest, SeparatedLayersPassThroughEachOther) {
  Physics::SetLayerCollision(8, 7, false);
  // The pair was set as (8, 7) and is read as (7, 8), because the matrix has no order. Layer 8
  // against itself must stay as it was.
  EXPECT_FALSE(Physics::GetLayerCollision(7, 8));
  EXPECT_TRUE(Physics::GetLayerCollision(8, 8));
  GameObject* wall = Box("wall", {0, 0, 0}, {1, 4, 4}, 7);
  auto* wallLog = wall->AddComponent<Recorder>();
  GameObject* shot = Ball("shot", {-3, 0, 0}, 0.2f, 8);
  Body(shot, false)->SetVelocity({10, 0, 0});
  // Forty frames at 10 units a second carry the shot from -3 to about 3.7, well past the wall's
  // far face at 0.5.
  Frames(40);
  EXPECT_TRUE(wallLog->collisions.empty());
  EXPECT_GT(shot->transform()->position().x, 2.0f);

  // A layer number out of range is reported as an error that names the function.
  Physics::SetLayerCollision(100, 1, false);
  EXPECT_TRUE(log.Contains("SetLayerCollision", LogLevel::Error));
}

TEST_F(ContactTest, MatrixChangesApplyToBodiesAlreadyInTheWorld) {
  Ground("ground", 11);
  GameObject* coin = Ball("coin", {0, 1, 0}, 0.25f, 10);
  Body(coin);
  Frames(60);
  EXPECT_NEAR(coin->transform()->position().y, 0.25f, 0.03f);
  // The coin is already resting on the ground here, so the change has to release an existing
  // contact and set a still body falling, not merely affect bodies made later.
  Physics::SetLayerCollision(10, 11, false);
  Frames(30);
  EXPECT_LT(coin->transform()->position().y, -1.0f) << "the ground no longer holds it";
}

// A projectile that removes itself and what it hit, as bullets do; and a probe that counts hooks.
struct Exploder : Behaviour {
  // Static, so the count can still be read after the component has been destroyed along with its
  // object.
  static inline int calls = 0;
  void OnTriggerEnter(Collider* other) override {
    ++calls;
    Destroy(other->gameObject());
    Destroy(gameObject());
  }
};
struct HookCounter : Behaviour {
  static inline int calls = 0;
  void OnTriggerEnter(Collider*) override { ++calls; }
};

TEST_F(ContactTest, HooksMayDestroyBothSidesOfTheContact) {
  // Static counters outlive a test, so they start from zero here.
  Exploder::calls = HookCounter::calls = 0;
  GameObject* target = Box("target", {0, 0, 0}, {1, 1, 1});
  // The raw pointers must not be used once the objects are destroyed; the handles can still be
  // asked, and turn false.
  Handle<GameObject> targetHandle(target);
  GameObject* bullet = Ball("bullet", {-3, 0, 0}, 0.2f, 0, true);
  bullet->AddComponent<Exploder>();
  bullet->AddComponent<HookCounter>();  // after the exploder: never called, its object is gone
  Body(bullet, false)->SetVelocity({10, 0, 0});
  Handle<GameObject> bulletHandle(bullet);
  // Taken while target and bullet are both in the world, so the loss of both shows as exactly two
  // fewer.
  int before = Physics::BodyCount();

  Frames(60);
  EXPECT_EQ(Exploder::calls, 1);
  EXPECT_EQ(HookCounter::calls, 0);
  EXPECT_FALSE(bulletHandle);
  EXPECT_FALSE(targetHandle);
  EXPECT_EQ(Physics::BodyCount(), before - 2);
}

TEST_F(ContactTest, ADisabledColliderEndsItsContactsWithoutAnExit) {
  auto* zoneLog = Box("zone", {0, 0, 0}, {4, 4, 4}, 0, true)->AddComponent<Recorder>();
  GameObject* ball = Ball("ball", {0, 0, 0}, 0.5f);
  Body(ball, false);
  Frames(10);
  ASSERT_EQ(zoneLog->enters, Names{"ball"});
  ball->GetComponent<SphereCollider>()->SetEnabled(false);
  Frames(10);
  EXPECT_TRUE(zoneLog->exits.empty());
  // Enabling the collider inside the zone starts a new contact, hence the second enter with no
  // exit between them.
  ball->GetComponent<SphereCollider>()->SetEnabled(true);
  Frames(10);
  EXPECT_EQ(zoneLog->enters, (Names{"ball", "ball"}));
}

}  // namespace
