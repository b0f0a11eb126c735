// Bodies: gravity, the kinematic switch, impulses, explosion pushes, frozen axes, springs, repeatability.
#include "PhysicsScene.h"

#include "engine/physics/SpringJoint.h"

using namespace engine;
using namespace physicstest;

namespace {

// Runs bodies through simulated time and compares positions and velocities with values worked out
// by hand. Impulses and velocity changes are read back at once, while gravity, springs and
// collisions need frames to show their effect. Most checks allow a small tolerance, but bodies
// that must not move at all, and two runs of the same scene, are compared exactly. Tests that loop
// over cases destroy their objects and run a frame before the next case, because the cases share
// the same places.
class RigidbodyTest : public testsupport::EngineTest {
 protected:
  static void Seconds(double s) { Engine::RunFor(s); }
};

TEST_F(RigidbodyTest, ADynamicBodyFallsAndRestsOnTheGround) {
  Ground();
  GameObject* box = Box("box", {0, 5, 0}, {1, 1, 1});
  Rigidbody* rb = Body(box);
  Seconds(0.5);
  float y = box->transform()->position().y;
  // Half a second of free fall from 5: about 1.2 units down.
  EXPECT_NEAR(y, 5 - 0.5f * 9.81f * 0.25f, 0.15f);
  EXPECT_LT(rb->velocity().y, -4.0f);
  Seconds(3);
  // At rest the centre is half the box's height above the ground.
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, TheKinematicSwitch) {
  GameObject* slot = Box("slot", {0, 5, 0}, {1, 1, 1});
  Rigidbody* rb = Body(slot);
  rb->SetIsKinematic(true);

  // Kinematic: gravity and impulses do nothing, the body follows its transform.
  Seconds(0.5);
  rb->AddImpulse({0, 0, 10});
  Seconds(0.5);
  // Compared exactly: gravity and the impulse must leave no trace at all, not just a small one.
  EXPECT_EQ(slot->transform()->position(), Vec3(0, 5, 0));
  slot->transform()->SetPosition({3, 5, 0});
  // The frame lets the body take up the new transform before the ray looks for it at x = 3.
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{3, 10, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.rigidbody(), rb);

  // Dynamic: starts at rest, takes an impulse at once and falls.
  rb->SetIsKinematic(false);
  // The impulse given while kinematic must not have been saved up for this moment.
  EXPECT_EQ(rb->velocity(), Vec3(0));
  rb->AddImpulse({0, -30, 0});
  EXPECT_NEAR(rb->velocity().y, -30.0f, 1e-4f) << "an instant impulse of 30 on a mass of 1";
  rb->SetMass(2);
  rb->AddImpulse({0, 10, 0});
  // Changing the mass keeps the speed of -30, and 10 on a mass of 2 adds only 5: -30 + 5 = -25.
  EXPECT_NEAR(rb->velocity().y, -25.0f, 1e-4f) << "the velocity survives a rebuild; the impulse is halved";
  // Six frames are a tenth of a second; at about 25 units a second the slot drops some 2.5 units
  // from 5.
  Frames(6);
  EXPECT_LT(slot->transform()->position().y, 4.0f);

  // Kinematic again: stops where it is.
  rb->SetIsKinematic(true);
  Vec3 stopped = slot->transform()->position();
  Seconds(0.5);
  EXPECT_EQ(slot->transform()->position(), stopped);
  // Turning kinematic clears the velocity, so nothing is left to carry on if the body is released
  // later.
  EXPECT_EQ(rb->velocity(), Vec3(0));
}

TEST_F(RigidbodyTest, AKinematicBodyMovedByMovePositionPushesDynamicOnes) {
  GameObject* paddle = Box("paddle", {-3, 0, 0}, {1, 2, 2});
  Rigidbody* p = Body(paddle, false);
  p->SetIsKinematic(true);
  GameObject* ball = Ball("ball", {0, 0, 0}, 0.5f);
  Rigidbody* b = Body(ball, false);
  for (int i = 0; i < 60; ++i) {
    // Each target is worked out from where the paddle is now, so a frame has to run between calls.
    // Sixty steps of 0.1 take it from -3 to about 3, at 6 units a second.
    p->MovePosition(paddle->transform()->position() + Vec3(0.1f, 0, 0));
    Frames(1);
  }
  EXPECT_GT(paddle->transform()->position().x, 1.0f);
  // Touching centres are 0.5 + 0.5 = 1 apart; 0.9 allows for a slight overlap while pushing.
  EXPECT_GT(ball->transform()->position().x, paddle->transform()->position().x + 0.9f) << "pushed ahead";
  EXPECT_GT(b->velocity().x, 0.5f);
}

// A kinematic body that stood still long enough to rest must push (and be seen) the moment it moves
// again, whether it is moved by MovePosition or by its transform.
TEST_F(RigidbodyTest, AKinematicBodyThatStoodStillPushesAsSoonAsItMovesAgain) {
  // The same scene runs once for each way of moving, since a resting body has to be woken by both.
  for (bool byTransform : {false, true}) {
    GameObject* paddle = Box("paddle", {-3, 0, 0}, {1, 2, 2});
    Rigidbody* p = Body(paddle, false);
    p->SetIsKinematic(true);
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.5f);
    Rigidbody* b = Body(ball, false);
    Seconds(1);  // the paddle rests
    for (int i = 0; i < 60; ++i) {
      const Vec3 next = paddle->transform()->position() + Vec3(0.1f, 0, 0);
      if (byTransform)
        paddle->transform()->SetPosition(next);
      else
        p->MovePosition(next);
      Frames(1);
    }
    EXPECT_GT(ball->transform()->position().x, paddle->transform()->position().x + 0.9f) << byTransform;
    EXPECT_GT(b->velocity().x, 0.5f) << byTransform;
    RaycastHit hit;
    // Cast down from above the paddle's present place, so a body left behind in the query
    // structures would be missed.
    ASSERT_TRUE(Physics::Raycast(Ray{paddle->transform()->position() + Vec3(0, 10, 0), {0, -1, 0}}, hit));
    EXPECT_EQ(hit.rigidbody(), p) << byTransform;
    // Both objects go before the second pass, which builds its own at the same positions.
    Destroy(paddle);
    Destroy(ball);
    Frames(1);
  }
}

TEST_F(RigidbodyTest, ExplosionPushesAwayFromThePointFadingWithDistance) {
  struct Case {
    Vec3 body;
    Vec3 explosion;
    float radius;
    float upwards;
    Vec3 direction;  // expected, normalised; zero: no push
    float strength;  // expected speed for force 10 on a mass of 1
  };
  // Each part of a unit vector at 45 degrees, for the case pushed sideways and up equally.
  const float s2 = std::sqrt(0.5f);
  Case cases[] = {
      {{4, 0, 0}, {0, 0, 0}, 0, 0, {1, 0, 0}, 10},              // radius 0 reaches everywhere in full
      {{0, 0, -2}, {0, 0, 0}, 0, 0, {0, 0, -1}, 10},
      {{2.5f, 0, 0}, {0, 0, 0}, 4, 0, {1, 0, 0}, 10 * (1 - 2 / 4.0f)},  // measured to the ball's surface
      {{4, 0, 0}, {0, 0, 0}, 3, 0, {0, 0, 0}, 0},               // out of reach
      {{2, 0, 0}, {0, 0, 0}, 0, 2, {s2, s2, 0}, 10},            // lifted: seen from 2 below the blast
      {{0, 0, 0}, {0, 0, 0}, 5, 0, {0, 1, 0}, 10},              // at the very centre: straight up
  };
  int index = 0;
  for (const Case& c : cases) {
    // The index goes up here, before the checks, so the case numbers in messages start at 1.
    GameObject* g = Ball("piece" + std::to_string(index++), c.body, 0.5f);
    Rigidbody* rb = Body(g, false);
    // As an impulse the push changes the velocity at once, so it can be read without a frame. In
    // the third case the ball's surface is 2 from the blast: 10 * (1 - 2 / 4) = 5.
    rb->AddExplosionForce(10, c.explosion, c.radius, c.upwards, ForceMode::Impulse);
    Vec3 v = rb->velocity();
    EXPECT_NEAR(glm::length(v), c.strength, 1e-3f) << "case " << index;
    // A zero velocity has no direction, and normalising it would not give usable numbers.
    if (c.strength > 0) {
      EXPECT_NEAR(glm::length(glm::normalize(v) - c.direction), 0.0f, 1e-3f) << "case " << index;
    }
    Destroy(g);
    Frames(1);
  }
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
  GameObject* g = Box("box", {0, 5, 0}, {1, 1, 1});
  Rigidbody* rb = Body(g);
  rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  EXPECT_TRUE(rb->freezeRotation());
  // Only the x part may take effect: 2 units a second for half a second is about 1 unit, against
  // the bound of 0.5. The y part and gravity both meet the frozen axis.
  rb->AddImpulse({2, 5, 0});
  rb->AddTorque({0, 0, 5}, ForceMode::Impulse);
  Seconds(0.5);
  EXPECT_NEAR(g->transform()->position().y, 5.0f, 1e-4f);
  EXPECT_GT(g->transform()->position().x, 0.5f);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ASpringJointBringsAPushedSlotBackToItsPlace) {
  GameObject* slot = Box("slot", {1, 2, 3}, {1, 0.2f, 1});
  Rigidbody* rb = Body(slot, false);
  // No anchor is set, so the spring holds the slot to the place where it stands, which the end of
  // the test checks.
  auto* spring = slot->AddComponent<SpringJoint>();
  spring->spring = 200;
  spring->damper = 10;
  Frames(2);
  rb->AddImpulse({0, -5, 0});
  // Starts at the slot's own height. The lowest point is kept over all the frames because the
  // spring is already pulling the slot back while they run.
  float lowest = 2;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    lowest = std::min(lowest, slot->transform()->position().y);
  }
  EXPECT_LT(lowest, 1.9f) << "the push moved it";
  Seconds(3);
  EXPECT_NEAR(glm::length(slot->transform()->position() - Vec3(1, 2, 3)), 0.0f, 0.01f);
  EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.01f);
}

TEST_F(RigidbodyTest, ASpringToAConnectedBodyPullsBothTogether) {
  GameObject* a = Ball("a", {-1, 0, 0}, 0.25f);
  GameObject* b = Ball("b", {1, 0, 0}, 0.25f);
  Body(a, false);
  Rigidbody* rb = Body(b, false);
  auto* spring = a->AddComponent<SpringJoint>();
  spring->connectedBody = rb;
  spring->autoConfigureConnectedAnchor = false;
  spring->connectedAnchor = {-1, 0, 0};  // rest one unit to the left of b
  spring->spring = 50;
  spring->damper = 5;
  Seconds(3);
  // The gap settles at the one unit given by the anchor. With the sum of both positions staying 0,
  // the balls end near -0.5 and 0.5.
  EXPECT_NEAR(b->transform()->position().x - a->transform()->position().x, 1.0f, 0.01f);
  EXPECT_NEAR(a->transform()->position().x + b->transform()->position().x, 0.0f, 1e-3f) << "equal masses meet halfway";
}

TEST_F(RigidbodyTest, ASlackSpringPullsOnlyBeyondItsMaximumDistance) {
  GameObject* ball = Ball("ball", {0, 0, 0}, 0.25f);
  Rigidbody* rb = Body(ball, false);
  auto* spring = ball->AddComponent<SpringJoint>();
  spring->autoConfigureConnectedAnchor = false;
  spring->maxDistance = 2;
  rb->SetVelocity({1, 0, 0});
  // At 1 unit a second the ball has gone only 1 of the 2 slack units, so its speed must be
  // untouched.
  Seconds(1);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f) << "slack: no pull, no damping";
  Seconds(3);
  // Without any pull it would be at 4 by now, so staying under 2.3 shows that the spring takes
  // hold past its limit.
  EXPECT_LT(ball->transform()->position().x, 2.3f) << "held near its maximum distance";
}

// A small scene with stacking, a collision, a spring and an explosion: the positions after two seconds.
std::vector<Vec3> RunScene() {
  Ground();
  std::vector<GameObject*> objects;
  for (int i = 0; i < 4; ++i) {
    // Each crate starts 1.05 above the one below, leaving a gap of 0.05, and a little to the side.
    // The stack therefore drops and settles off centre, which exercises many contacts.
    GameObject* g = Box("crate" + std::to_string(i), {0.1f * i, 0.6f + 1.05f * i, 0.05f * i}, {1, 1, 1});
    Body(g);
    objects.push_back(g);
  }
  GameObject* ball = Ball("ball", {-5, 1, 0}, 0.5f);
  Body(ball)->SetVelocity({8, 0, 0});
  objects.push_back(ball);
  GameObject* slot = Box("slot", {4, 3, 0}, {1, 0.2f, 1});
  Rigidbody* srb = Body(slot, false);
  slot->AddComponent<SpringJoint>()->spring = 50;
  objects.push_back(slot);
  // Ten frames here and 110 below make the two seconds. The impulse and the explosion come in
  // between, at the same frame of every run.
  Engine::RunFrames(10);
  srb->AddImpulse({0, -5, 0});
  // The crates were stored first, so index 3 is the topmost one. Changing the order in which
  // objects are added would change what gets pushed.
  objects[3]->GetComponent<Rigidbody>()->AddExplosionForce(6, {0, 4, 1}, 5, 1, ForceMode::Impulse);
  Engine::RunFrames(110);
  std::vector<Vec3> out;
  for (GameObject* g : objects) out.push_back(g->transform()->position());
  // Rotations follow after all the positions: with six objects, entries 0 to 5 are positions and 6
  // to 11 are angles.
  for (GameObject* g : objects) out.push_back(math::ToEuler(g->transform()->rotation()));
  return out;
}

TEST_F(RigidbodyTest, TheSameSceneGivesExactlyTheSameResults) {
  std::vector<Vec3> first = RunScene();
  // The second run needs an engine started afresh; otherwise the first scene's objects would still
  // be standing where the new ones are built.
  Engine::Shutdown();
  EngineOptions o;
  o.seeded = true;
  o.seed = 12345;
  Engine::Init(o);
  std::vector<Vec3> second = RunScene();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    // Exact equality on purpose: a tolerance would hide small differences, such as those from
    // handling contacts in another order.
    EXPECT_EQ(first[i].x, second[i].x) << i;
    EXPECT_EQ(first[i].y, second[i].y) << i;
    EXPECT_EQ(first[i].z, second[i].z) << i;
  }
}

TEST_F(RigidbodyTest, AResetClearsBodiesAndSettingsAndTheSystemStillRuns) {
  Ground();
  Body(Box("box", {0, 3, 0}, {1, 1, 1}));
  Physics::SetGravity({0, -1, 0});
  Physics::SetLayerCollision(3, 4, false);
  // The ground counts too, although it has no rigidbody: static colliders are bodies in the
  // physics world.
  EXPECT_EQ(Physics::BodyCount(), 2);
  Engine::Shutdown();
  EXPECT_EQ(Physics::BodyCount(), 0);
  EngineOptions o;
  o.seeded = true;
  Engine::Init(o);
  // Both settings were changed before the shutdown and must be back at their defaults, as they
  // belong to the physics world and not to an object.
  EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
  EXPECT_TRUE(Physics::GetLayerCollision(3, 4));
  GameObject* box = Box("box", {0, 3, 0}, {1, 1, 1});
  Body(box);
  // Half a second of fall takes the box from 3 to about 1.8, which shows that the new world is
  // being stepped.
  Seconds(0.5);
  EXPECT_LT(box->transform()->position().y, 2.0f);
}

TEST_F(RigidbodyTest, ABodyWritesItsWorldPoseUnderAParentAndStaticChildrenFollow) {
  GameObject* holder = MakeObject("holder", {10, 0, 0});
  holder->transform()->SetEulerAngles({0, 90, 0});
  GameObject* ball = Ball("ball", {10, 5, 0}, 0.5f);
  // The ball keeps its world place when it joins the turned holder. The body must then write world
  // positions through that parent, or the ball would drift away from x = 10.
  ball->transform()->SetParent(holder->transform());
  GameObject* marker = Box("marker", {10, 5, 0}, {0.2f, 0.2f, 0.2f});
  marker->transform()->SetParent(ball->transform());
  Body(ball);
  Ground();
  Seconds(2);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(ball->transform()->position().x, 10.0f, 1e-3f);
  Collider* found[2];
  // The small sphere sits at the ball's resting centre and stays clear of the ground, so the two
  // hits are the ball and the marker carried along with it.
  ASSERT_EQ(Physics::OverlapSphere({10, 0.5f, 0}, 0.05f, found, 2, Physics::AllLayers), 2);
}

TEST_F(RigidbodyTest, BodiesUnderOtherBodiesKeepTheirOwnMotion) {
  Ground();
  GameObject* parent = Ball("parent", {0, 5, 0}, 0.5f);
  Body(parent);
  GameObject* child = Ball("child", {3, 8, 0}, 0.5f);
  // If the parent's fall were added to the child's own, the child would move twice. Each must land
  // below its own starting point instead, the child at x = 3.
  child->transform()->SetParent(parent->transform());
  Body(child);
  Seconds(3);
  EXPECT_NEAR(glm::length(parent->transform()->position() - Vec3(0, 0.5f, 0)), 0.0f, 0.03f);
  EXPECT_NEAR(glm::length(child->transform()->position() - Vec3(3, 0.5f, 0)), 0.0f, 0.03f);
}

TEST_F(RigidbodyTest, AColliderTakenFromUnderABodyBecomesASolidStaticOne) {
  GameObject* ball = Ball("ball", {0, 5, 0}, 0.5f);
  auto* heard = ball->AddComponent<Recorder>();
  Rigidbody* rb = Body(ball, false);
  // It spans 5.35 to 5.85 while the ball's top is at 5.5, an overlap of 0.15 that would push two
  // separate objects apart.
  GameObject* part = Box("part", {0, 5.6f, 0}, {2, 0.5f, 2});  // sunk into the ball's top
  part->transform()->SetParent(ball->transform());
  EXPECT_EQ(part->GetComponent<Collider>()->attachedRigidbody(), rb);
  Frames(30);
  EXPECT_TRUE(heard->collisions.empty()) << "a part of the ball does not touch it";
  EXPECT_EQ(ball->transform()->position(), Vec3(0, 5, 0));

  // Without the parent the collider belongs to no body and stays where it is, so the old overlap
  // now counts as a collision. Clearing it moves the ball's centre to about 4.85.
  part->transform()->SetParent(nullptr);
  EXPECT_EQ(part->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  Frames(30);
  EXPECT_EQ(heard->collisions, std::vector<std::string>{"part"});
  EXPECT_LT(ball->transform()->position().y, 4.9f) << "pushed out from under the box";
}

// A still trigger body (a spent shot parked out of the way) rests; whatever sets it moving again must
// move it at once and let it touch what it reaches.
TEST_F(RigidbodyTest, AStillTriggerBodyMovesAgainWhenWoken) {
  struct Case {
    const char* name;
    void (*wake)(Rigidbody&);
  };
  const Case cases[] = {
      {"velocity", [](Rigidbody& rb) { rb.SetVelocity({10, 0, 0}); }},
      {"impulse", [](Rigidbody& rb) { rb.AddImpulse({10, 0, 0}); }},
      {"force", [](Rigidbody& rb) { rb.AddForce({600, 0, 0}); }},
      {"moved", [](Rigidbody& rb) { rb.transform()->SetPosition({3, 0, 0}); }},
      {"world gravity", [](Rigidbody&) { Physics::SetGravity({20, 0, 0}); }},
  };
  for (const Case& c : cases) {
    // The body does use gravity, but with none in the world it can come to rest. Setting this on
    // every pass also undoes the last case, which turns gravity on.
    Physics::SetGravity({0, 0, 0});
    GameObject* zone = Box("zone", {3, 0, 0}, {2, 2, 2}, 0, true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* shot = Ball("shot", {0, 0, 0}, 0.25f, 0, true);
    Rigidbody* rb = Body(shot, true);
    Seconds(1);
    // Exactly at the start: the body has to be still before waking it can prove anything.
    ASSERT_EQ(shot->transform()->position(), Vec3(0, 0, 0)) << c.name;
    c.wake(*rb);
    Frames(30);
    EXPECT_GT(shot->transform()->position().x, 2.0f) << c.name;
    // The zone begins at x = 2, so the shot enters it from 1.75 on. One entry is expected even
    // when the shot flies right through or is placed inside.
    EXPECT_EQ(zoneLog->enters, std::vector<std::string>{"shot"}) << c.name;
    Destroy(zone);
    Destroy(shot);
    Frames(1);
  }
  // The loop leaves the world with sideways gravity, so the usual value is put back.
  Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(RigidbodyTest, BadSettingsAreRefusedWithAMessage) {
  Rigidbody* rb = Body(Box("box", {0, 0, 0}, {1, 1, 1}));
  rb->SetMass(0);
  rb->SetMass(-3);
  // Zero and a negative mass are both refused, and the default mass of 1 stays in force.
  EXPECT_EQ(rb->mass(), 1.0f);
  EXPECT_TRUE(log.Contains("mass must be above 0", LogLevel::Error));
}

}  // namespace
