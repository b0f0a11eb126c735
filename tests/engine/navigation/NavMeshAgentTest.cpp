/*
 * Walks agents over small baked fields and checks where they end up, how they move on the way and
 * what they do near each other. A test lays out ground and obstacles, creates agents, gives them a
 * destination and runs frames; the first use of the mesh bakes it. Results are read from the
 * transform, which follows the agent unless updatePosition is off. RunUntilArrived returns as soon
 * as the agent has no path, so a position check after it also shows that the path was still there
 * to be walked.
 */
#include "NavFixture.h"

#include "engine/World.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace navtest {
namespace {

using NavMeshAgentTest = NavTest;

TEST_F(NavMeshAgentTest, ReachesItsDestinationAndStops) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({10, 0, 2}));
  EXPECT_TRUE(a->hasPath());
  // The field is open, so the path is the straight line: the root of 20² + 2², about 20.1.
  EXPECT_NEAR(a->remainingDistance(), glm::length(Vec3(20, 0, 2)), 0.3f) << "known before the first update";
  Frames(30);
  EXPECT_GT(Pos(a).x, -10.0f) << "the transform follows the agent";
  EXPECT_GT(glm::length(a->velocity()), 1.0f);
  EXPECT_LE(glm::length(a->velocity()), a->speed + 0.01f);

  RunUntilArrived(a);
  EXPECT_FALSE(a->hasPath());
  EXPECT_LT(Flat(Pos(a), {10, 0, 2}), 0.1f);
  Frames(60);
  // The first 60 frames let leftover speed die out; the next 60 measure drift from this point.
  const Vec3 rest = Pos(a);
  EXPECT_LT(glm::length(a->velocity()), 0.05f);
  Frames(60);
  EXPECT_LT(glm::length(Pos(a) - rest), 0.01f) << "an arrived agent holds still";
  EXPECT_LT(Flat(Pos(a), {10, 0, 2}), 0.15f);
}

TEST_F(NavMeshAgentTest, StopsAtItsStoppingDistance) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({-10, 0, 0});
  // The path ends within 3 units of the target, and the remaining speed may carry the agent a
  // little closer. The lower bound of 1.5 catches an agent that ignores the setting and walks on
  // to the point.
  a->stoppingDistance = 3;
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  RunUntilArrived(a);
  ASSERT_FALSE(a->hasPath());
  Frames(60);
  const float left = Flat(Pos(a), {10, 0, 0});
  EXPECT_LE(left, 3.0f);
  EXPECT_GT(left, 1.5f) << "brakes near the stopping distance, not at the destination";
}

TEST_F(NavMeshAgentTest, WalksAroundAnObstacleNeverThroughIt) {
  Ground(30, 30);
  // The wall covers x from -1 to 1 and z from -7 to 7, right across the straight line, so the
  // agent has to go around one end.
  Obstacle({0, 0, 0}, {2, 2, 14});
  NavMeshAgent* a = Agent({-8, 0, 0});
  ASSERT_TRUE(a->SetDestination({8, 0, 0}));
  // Steps by hand instead of calling RunUntilArrived, because the position has to be checked in
  // every frame.
  for (int i = 0; i < 20 * 60 && a->hasPath(); ++i) {
    Frames(1);
    const Vec3 p = Pos(a);
    ASSERT_FALSE(std::abs(p.x) < 1.0f && std::abs(p.z) < 7.0f) << "inside the wall at frame " << i;
  }
  EXPECT_LT(Flat(Pos(a), {8, 0, 0}), 0.15f);
}

TEST_F(NavMeshAgentTest, DestinationOffTheMeshHeadsForTheNearestPoint) {
  Ground(20, 20);
  NavMeshAgent* a = Agent({0, 0, 0});
  Frames(1);
  // The field ends at x = 10 and the mesh a little before that, so the target is moved back to the
  // edge and the call still succeeds.
  ASSERT_TRUE(a->SetDestination({14, 0, 0}));
  EXPECT_LT(a->destination().x, 10.0f);
  RunUntilArrived(a);
  EXPECT_GT(Pos(a).x, 9.0f);
  // The nearest mesh point is more than 100 units away, too far to be taken as a substitute.
  EXPECT_FALSE(a->SetDestination({100, 0, 100})) << "nothing of the mesh is near";
  EXPECT_LT(a->destination().x, 10.0f) << "a refused destination leaves the old one";
}

// A relative move, the way a knock-back shoves a unit, stays on the mesh whatever the push.
struct Shove {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  Vec3 start;
  // The whole push; the test applies it in six equal steps.
  Vec3 offset;
  float maxX;  // the agent may not pass this x
};

class NavMeshAgentMoveTest : public NavTest, public ::testing::WithParamInterface<Shove> {};

TEST_P(NavMeshAgentMoveTest, RelativeMoveCannotLeaveTheMesh) {
  const Shove& c = GetParam();
  Ground(20, 20);
  Obstacle({5, 0, 0}, {2, 2, 2});
  NavMeshAgent* a = Agent(c.start);
  Frames(1);
  ASSERT_TRUE(a->isOnNavMesh());
  for (int i = 0; i < 6; ++i) {
    // A sixth of the push with a frame after each, like a knock-back spread over time. The first
    // case asks for 40 / 6, about 6.7 units a step, from a start 2 units from the edge.
    a->Move(c.offset * (1.0f / 6));
    ASSERT_LE(Pos(a).x, c.maxX) << "the transform is held on the mesh at once, step " << i;
    Frames(1);
  }
  const Vec3 p = Pos(a);
  EXPECT_LE(p.x, c.maxX);
  // Without this, an agent that ignores Move altogether would pass the limit checks.
  EXPECT_GT(p.x, c.start.x) << "it did move";
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition(p, 0.05f, hit)) << "ended on the mesh";
  EXPECT_TRUE(a->isOnNavMesh());
}

// Each limit is the expected stop plus a small tolerance. The mesh keeps about half a unit from
// edges and obstacles: the field ends at 10, giving 9.5 and a limit of 9.6; the rock's face is at
// 5 - 1 = 4, giving 3.5 and a limit of 3.6. On open ground the full push counts: -5 + 0.3 = -4.7,
// limit -4.69.
INSTANTIATE_TEST_SUITE_P(Shoves, NavMeshAgentMoveTest,
                         ::testing::Values(Shove{"pastTheEdge", {8, 0, 6}, {40, 0, 0}, 9.6f},
                                           Shove{"intoAnObstacle", {1, 0, 0}, {10, 0, 0}, 3.6f},
                                           Shove{"smallPushOnOpenGround", {-5, 0, 0}, {0.3f, 0, 0}, -4.69f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshAgentTest, MoveKeepsThePathAndTheAgentWalksOn) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  Frames(20);
  // A sideways push off the line of the path; the agent has to find its way back to the same
  // destination.
  a->Move({0, 0, 0.3f});
  EXPECT_TRUE(a->hasPath());
  RunUntilArrived(a);
  EXPECT_LT(Flat(Pos(a), {10, 0, 0}), 0.15f);
}

TEST_F(NavMeshAgentTest, NothingMovesAtTimeScaleZero) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  Frames(10);
  Time::SetTimeScale(0);
  const Vec3 held = Pos(a);
  Frames(30);
  // Compared exactly: at time scale zero not even a tiny correction may reach the transform.
  EXPECT_EQ(Pos(a), held);
  Time::SetTimeScale(1);
  Frames(10);
  EXPECT_GT(Pos(a).x, held.x);
}

TEST_F(NavMeshAgentTest, StoppedAgentHoldsItsDestinationAndResumes) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  Frames(30);
  a->SetStopped(true);
  // The held position is read right after this, so any speed left over from walking would count as
  // drift.
  a->SetVelocity({0, 0, 0});
  const Vec3 held = Pos(a);
  Frames(60);
  EXPECT_LT(glm::length(Pos(a) - held), 0.01f);
  EXPECT_TRUE(a->hasPath());
  EXPECT_EQ(a->destination().x, 10.0f);
  a->SetStopped(false);
  RunUntilArrived(a);
  EXPECT_LT(Flat(Pos(a), {10, 0, 0}), 0.15f);
}

TEST_F(NavMeshAgentTest, DisabledAgentLeavesTheCrowdAndComesBackWithoutAPath) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  Frames(20);
  a->SetEnabled(false);
  const Vec3 held = Pos(a);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({0, 0, 10}));
  Frames(30);
  EXPECT_EQ(Pos(a), held);

  // Moved while disabled, so enabling must take the place from the transform and not from where
  // the agent left the crowd.
  a->transform()->SetPosition({0, 0, -5});
  a->SetEnabled(true);
  // Checked without running a frame: enabling itself puts the agent back on the mesh.
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_FALSE(a->hasPath());
  Frames(30);
  EXPECT_LT(Flat(Pos(a), {0, 0, -5}), 0.05f) << "placed where its transform is, and idle";
}

TEST_F(NavMeshAgentTest, TransformMovedByCodeReplacesTheAgent) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  Frames(20);
  a->transform()->SetPosition({5, 0, 8});
  Frames(1);
  // The tolerance leaves room for one frame of walking from the new place.
  EXPECT_LT(Flat(Pos(a), {5, 0, 8}), 0.2f) << "continues from where code put it";
  RunUntilArrived(a);
  EXPECT_LT(Flat(Pos(a), {10, 0, 0}), 0.15f);
}

TEST_F(NavMeshAgentTest, MoveAfterCodeMovedTheTransformStartsFromThere) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({-10, 0, 0});
  Frames(2);
  a->transform()->SetPosition({4, 0, 4});
  // No frame runs after SetPosition, so Move itself has to notice the new place first. Starting
  // from the agent's old position would end near x = -9.7 instead of 4.3.
  a->Move({0.3f, 0, 0});
  EXPECT_LT(Flat(Pos(a), {4.3f, 0, 4}), 0.05f);
}

TEST_F(NavMeshAgentTest, WarpSnapsToTheMeshAndKeepsTheDestination) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  Frames(5);
  // One unit above the ground: the warp takes the mesh height, not the height it was given.
  EXPECT_TRUE(a->Warp({0, 1.0f, 10}));
  EXPECT_NEAR(Pos(a).y, 0, 0.2f);
  EXPECT_TRUE(a->hasPath());
  RunUntilArrived(a);
  EXPECT_LT(Flat(Pos(a), {10, 0, 0}), 0.15f);
  // A refused warp also takes the agent off the mesh, unlike a refused destination, which leaves
  // the old state alone.
  EXPECT_FALSE(a->Warp({100, 0, 100}));
  EXPECT_FALSE(a->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, TurnsToFaceItsVelocityAtItsAngularSpeed) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({0, 0, -10});
  a->angularSpeed = 90;
  ASSERT_TRUE(a->SetDestination({0, 0, 10}));  // straight ahead along +z: no turn
  Frames(30);
  EXPECT_GT(a->transform()->forward().z, 0.999f);

  // Uses the agent's current z, so the new direction is exactly along -x. The turn takes 60 frames
  // at 90 degrees a second, and the 90 sampled frames leave time to settle.
  a->SetDestination({-10, 0, Pos(a).z});  // a right-angle turn to -x
  std::vector<float> yaw;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    const Vec3 f = a->transform()->forward();
    yaw.push_back(std::atan2(f.x, f.z) * math::Rad2Deg);
  }
  // 90 degrees a second allows 1.5 degrees a frame. Yaw runs from 0 to -90 and stays clear of the
  // jump at 180, so plain differences are enough.
  for (size_t i = 1; i < yaw.size(); ++i)
    EXPECT_LE(std::abs(yaw[i] - yaw[i - 1]), 90.0f / 60.0f + 0.01f) << "frame " << i;
  const Vec3 f = a->transform()->forward();
  EXPECT_LT(f.x, -0.99f);

  a->updateRotation = false;
  // Sends the agent off along +z, so a rotation that still followed the velocity would turn away
  // from -x.
  a->SetDestination({-10, 0, 10});
  Frames(60);
  EXPECT_LT(a->transform()->forward().x, -0.99f) << "updateRotation off leaves the rotation alone";
}

TEST_F(NavMeshAgentTest, WithoutUpdatePositionTheTransformStaysAndTheAgentStillWalks) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({-10, 0, 0});
  a->updatePosition = false;
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  Frames(60);
  EXPECT_EQ(Pos(a), Vec3(-10, 0, 0));
  // nextPosition is the agent's own place in the simulation, which here has parted from the
  // transform.
  EXPECT_GT(a->nextPosition().x, -8.0f);
}

TEST_F(NavMeshAgentTest, AgentOffTheMeshRefusesDestinationsAndWarnsOnce) {
  Ground(10, 10);
  NavMeshAgent* a = Agent({50, 0, 50}, "strayShark");
  Frames(1);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({0, 0, 0}));
  EXPECT_FALSE(a->SetDestination({0, 0, 0}));
  // Two refusals, one line in the log. The unusual object name is what the count searches for.
  EXPECT_EQ(log.Count("strayShark"), 1);
  Frames(10);
  EXPECT_EQ(Pos(a), Vec3(50, 0, 50));
}

TEST_F(NavMeshAgentTest, AgentsMadeBeforeTheMeshArePlacedByTheBake) {
  NavMeshAgent* a = Agent({2, 0, 2});
  // There is no ground yet, so there is no mesh to stand on.
  EXPECT_FALSE(a->isOnNavMesh());
  Ground(20, 20);
  // One call does three things in order: it bakes the new ground, places the waiting agent on it
  // and then finds the path.
  EXPECT_TRUE(a->SetDestination({-5, 0, -5})) << "bakes on first use";
  RunUntilArrived(a);
  EXPECT_LT(Flat(Pos(a), {-5, 0, -5}), 0.15f);
}

TEST_F(NavMeshAgentTest, RebakeMidWalkKeepsAgentsGoing) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({-10, 0, 0});
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  Frames(30);
  // Lies across the straight line to the target, so the old path is no longer usable after the
  // rebake.
  Obstacle({3, 0, 0}, {2, 2, 6});
  const Vec3 before = Pos(a);
  Frames(1);
  // One bake for the ground and one for the obstacle, which the next frame picks up by itself.
  EXPECT_EQ(NavMesh::BakeCount(), 2);
  EXPECT_LT(glm::length(Pos(a) - before), 0.2f) << "no jump at the rebake";
  RunUntilArrived(a);
  EXPECT_LT(Flat(Pos(a), {10, 0, 0}), 0.15f);
}

TEST_F(NavMeshAgentTest, CrowdGrowsPastItsFirstSizeAndAgentsKeepApart) {
  Ground(60, 60);
  std::vector<NavMeshAgent*> agents;
  // Rows of 20, 2.5 units apart: agent 45 is in column 5 of row 2, at x = -12.5, z = -20. The last
  // row is at z = 10, well away from the two agents added below.
  for (int i = 0; i < 300; ++i) agents.push_back(Agent({-25.0f + (i % 20) * 2.5f, 0, -25.0f + (i / 20) * 2.5f}));
  Frames(1);
  for (NavMeshAgent* a : agents) ASSERT_TRUE(a->isOnNavMesh());
  // Two agents head for the same point: they end up side by side, not inside each other.
  NavMeshAgent* first = Agent({-28, 0, 28}, "first");
  NavMeshAgent* second = Agent({-28, 0, 26}, "second");
  Frames(1);
  ASSERT_TRUE(first->SetDestination({-20, 0, 27}));
  ASSERT_TRUE(second->SetDestination({-20, 0, 27}));
  // Runs for a fixed time, because two agents that want the same point cannot both stand on it.
  Frames(8 * 60);
  EXPECT_GT(Flat(Pos(first), Pos(second)), first->radius * 1.5f);
}

TEST_F(NavMeshAgentTest, StandingAgentGivesWayToOneWalkingIntoIt) {
  Ground(30, 30);
  NavMeshAgent* standing = Agent({0, 0, 0}, "standing");
  NavMeshAgent* walker = Agent({-6, 0, 0}, "walker");
  walker->obstacleAvoidance = false;  // walks straight into it
  Frames(120);                        // long enough for the standing one to have settled
  const Vec3 before = Pos(standing);
  ASSERT_TRUE(walker->SetDestination({6, 0, 0}));
  // Larger than any distance on this field, whose diagonal is about 42, so the first frame
  // replaces it.
  float closest = 100;
  for (int i = 0; i < 10 * 60 && walker->hasPath(); ++i) {
    Frames(1);
    closest = std::min(closest, Flat(Pos(standing), Pos(walker)));
  }
  EXPECT_GT(Flat(Pos(standing), before), 0.2f) << "pushed aside";
  // Less than the two radii together: some overlap is accepted while one pushes the other.
  EXPECT_GT(closest, standing->radius * 1.2f) << "never walked through";
}

TEST_F(NavMeshAgentTest, StandingAgentsShovedIntoEachOtherSpreadApart) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({0, 0, 0}, "a");
  NavMeshAgent* b = Agent({1.6f, 0, 0}, "b");
  Frames(120);
  a->Move({1.0f, 0, 0});  // a knock-back into the other one
  // Move looks at the mesh and not at other agents: a lands at x = 1, 0.6 from b. The frames that
  // follow have to separate them.
  ASSERT_LT(Flat(Pos(a), Pos(b)), 0.7f);
  Frames(60);
  EXPECT_GT(Flat(Pos(a), Pos(b)), (a->radius + b->radius) * 0.9f);
  const Vec3 pa = Pos(a), pb = Pos(b);
  Frames(60);
  EXPECT_LT(glm::length(Pos(a) - pa) + glm::length(Pos(b) - pb), 0.02f) << "and then stand still";
}

TEST_F(NavMeshAgentTest, AgentsWalkingHeadOnSteerPastEachOther) {
  Ground(30, 30);
  NavMeshAgent* a = Agent({-8, 0, 0}, "a");
  NavMeshAgent* b = Agent({8, 0, 0}, "b");
  Frames(1);
  ASSERT_TRUE(a->SetDestination({8, 0, 0}));
  ASSERT_TRUE(b->SetDestination({-8, 0, 0}));
  float closest = 100;
  float widest = 0;  // how far aside a walker went
  for (int i = 0; i < 15 * 60 && (a->hasPath() || b->hasPath()); ++i) {
    Frames(1);
    closest = std::min(closest, Flat(Pos(a), Pos(b)));
    // Both start and end on z = 0, so any z at all is a step aside.
    widest = std::max({widest, std::abs(Pos(a).z), std::abs(Pos(b).z)});
  }
  EXPECT_GT(closest, (a->radius + b->radius) * 0.95f) << "they never bump";
  EXPECT_GT(widest, 0.4f) << "steered aside";
  EXPECT_LT(Flat(Pos(a), {8, 0, 0}), 0.3f);
  EXPECT_LT(Flat(Pos(b), {-8, 0, 0}), 0.3f);
}

TEST_F(NavMeshAgentTest, DestroyedAgentLeavesTheCrowd) {
  Ground(20, 20);
  NavMeshAgent* a = Agent({0, 0, 0});
  NavMeshAgent* b = Agent({2, 0, 0});
  Frames(1);
  Destroy(a->gameObject());
  Frames(2);
  // The straight way from x = 2 to x = -5 crosses the origin, where the destroyed agent stood.
  ASSERT_TRUE(b->SetDestination({-5, 0, 0}));
  RunUntilArrived(b);
  EXPECT_LT(Flat(Pos(b), {-5, 0, 0}), 0.15f) << "walks through where the destroyed one stood";
}

}  // namespace
}  // namespace navtest
