// Ray casts and overlap spheres: layer masks, triggers, distances, buffers, and shapes' extents.
#include "PhysicsScene.h"

#include "engine/physics/ShapeMath.h"

using namespace engine;
using namespace physicstest;

namespace {

// Checks what the physics queries return, mostly without stepping the engine, so the answers must
// come from the transforms and settings as they are at the moment of asking. The fixture lays out
// a row of shapes along x and wraps ray casts and overlap spheres so that they return names, which
// lets tests compare plain strings. Later tests go below the queries, to the closest point of a
// single shape and to the bounds a collider reports after each change.
class PhysicsQueryTest : public testsupport::EngineTest {
 protected:
  // Along +x from the origin: a box on layer 0 at 5, a ball on layer 8 at 10, a trigger on layer 0 at 3,
  // a box on layer 11 at 15.
  void BuildRow() {
    Box("near", {5, 0, 0}, {1, 1, 1}, 0);
    Ball("middle", {10, 0, 0}, 0.5f, 8);
    // Made third although it is nearest to the origin, so the order of creation differs from the
    // order along the ray. The overlap tests rely on that difference.
    Box("sensor", {3, 0, 0}, {1, 1, 1}, 0, true);
    Box("far", {15, 0, 0}, {1, 1, 1}, 11);
  }
  // Casts from the origin along +x. A miss gives an empty name, which the case tables use as the
  // expected value for hitting nothing.
  std::string RayName(uint32_t mask, float maxDistance = Physics::Infinity,
                      QueryTriggerInteraction q = QueryTriggerInteraction::Ignore) {
    RaycastHit hit;
    if (!Physics::Raycast(Ray{{0, 0, 0}, {1, 0, 0}}, hit, maxDistance, mask, q)) return "";
    return hit.collider->name();
  }
  // The buffer holds 8 entries, so capacity must not be above 8; a smaller one tests how a full
  // buffer is handled. Only the first n entries are read, in the order the query wrote them.
  std::vector<std::string> Overlap(const Vec3& center, float radius, uint32_t mask,
                                   QueryTriggerInteraction q = QueryTriggerInteraction::Ignore, int capacity = 8) {
    Collider* buffer[8] = {};
    int n = Physics::OverlapSphere(center, radius, buffer, capacity, mask, q);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(buffer[i]->name());
    return names;
  }
};

TEST_F(PhysicsQueryTest, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
  BuildRow();
  struct Case {
    uint32_t mask;
    float maxDistance;
    QueryTriggerInteraction triggers;
    std::string expected;
  } cases[] = {
      {Physics::AllLayers, Physics::Infinity, QueryTriggerInteraction::Ignore, "near"},
      {Physics::AllLayers, Physics::Infinity, QueryTriggerInteraction::Collide, "sensor"},
      {1u << 8 | 1u << 11, Physics::Infinity, QueryTriggerInteraction::Ignore, "middle"},
      {1u << 11, Physics::Infinity, QueryTriggerInteraction::Ignore, "far"},
      {1u << 3, Physics::Infinity, QueryTriggerInteraction::Ignore, ""},
      {0, Physics::Infinity, QueryTriggerInteraction::Ignore, ""},
      {Physics::AllLayers, 4.4f, QueryTriggerInteraction::Ignore, ""},  // the near box's face is at 4.5
      {Physics::AllLayers, 4.6f, QueryTriggerInteraction::Ignore, "near"},
      {1u << 8, 9.4f, QueryTriggerInteraction::Ignore, ""},
  };
  // The limits sit just either side of a surface. In the last case the ball on layer 8 begins at
  // 10 - 0.5 = 9.5, so a ray of 9.4 falls short.
  for (const Case& c : cases) {
    EXPECT_EQ(RayName(c.mask, c.maxDistance, c.triggers), c.expected)
        << "mask " << c.mask << " max " << c.maxDistance;
  }
}

TEST_F(PhysicsQueryTest, RaycastReportsPointNormalAndDistanceOfTheHit) {
  // Two units deep around z = 8, so the near face is at 7. The ray runs at y = 1, inside the
  // wall's half height of 2.
  Box("wall", {0, 0, 8}, {4, 4, 2});
  RaycastHit hit;
  // An unnormalised direction still measures distance in world units.
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 1, 0}, {0, 0, 3}}, hit));
  EXPECT_EQ(hit.collider->name(), "wall");
  // The direction has length 3; without normalising it the distance would come out as 7 / 3
  // instead of 7.
  EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 7.0f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.transform(), hit.collider->transform());
  EXPECT_EQ(hit.rigidbody(), nullptr);

  EXPECT_FALSE(Physics::Raycast(Ray{{0, 1, 0}, {0, 0, 0}}, hit)) << "a zero direction hits nothing";
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 1, 0}, {0, 0, -1}}, hit)) << "the wall is behind";
}

TEST_F(PhysicsQueryTest, RaycastHitsTheGroundPlaneAndLeavesOutIgnoreRaycastByDefault) {
  Ground();
  // Stands in the ray's way with its top at 2.5. The first cast uses the default mask and goes
  // through it to the ground.
  GameObject* hidden = Box("hidden", {0, 2, 0}, {1, 1, 1}, Physics::IgnoreRaycastLayer);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 10, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.collider->name(), "ground");
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  // The same ray with every layer named outright stops at the hidden box, so it was the default
  // mask that skipped it.
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 10, 0}, {0, -1, 0}}, hit, 100, Physics::AllLayers));
  EXPECT_EQ(hit.collider, hidden->GetComponent<Collider>());
}

TEST_F(PhysicsQueryTest, QueriesSeeAStaticColliderWhereItsTransformIsNow) {
  // No frame is run anywhere in this test: moves, deactivation and disabling must all reach the
  // queries by themselves.
  GameObject* box = Box("box", {5, 0, 0}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {1, 0, 0}}, hit));
  box->transform()->SetPosition({0, 0, 20});
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {1, 0, 0}}, hit)) << "moved away without a physics step";
  EXPECT_EQ(Overlap({0, 0, 20}, 0.1f, Physics::AllLayers), std::vector<std::string>{"box"});
  box->SetActive(false);
  EXPECT_TRUE(Overlap({0, 0, 20}, 0.1f, Physics::AllLayers).empty()) << "an inactive collider is gone";
  // The object is made active again first, so that the empty answer below can only come from the
  // disabled collider.
  box->SetActive(true);
  box->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_TRUE(Overlap({0, 0, 20}, 0.1f, Physics::AllLayers).empty()) << "so is a disabled one";
}

TEST_F(PhysicsQueryTest, OverlapSphereFollowsBodiesFromCellToCellAsTheyMoveAgainAndAgain) {
  // Queries look only at the cells around them: every move must leave the old cell and reach the new one.
  GameObject* a = Ball("a", {0, 0, 0}, 0.5f);
  // Half a unit from a, so a query of radius 0.2 at either centre reaches both balls while a is at
  // home.
  GameObject* b = Ball("b", {0.5f, 0, 0}, 0.5f);
  auto names = [&](const Vec3& at) { return Overlap(at, 0.2f, Physics::AllLayers); };
  const std::vector<std::string> both{"a", "b"}, onlyA{"a"}, onlyB{"b"}, none;
  struct Stop {
    Vec3 at;
    std::vector<std::string> atStop, atB, atLast;  // what a query finds there, at b, and where a was
  } stops[] = {
      {{40, 0, 0}, onlyA, onlyB, onlyB},     {{40, 0, -40}, onlyA, onlyB, none},
      {{0.5f, 0, 0}, both, both, none},      {{-25, 0, 13}, onlyA, onlyB, onlyB},
      {{0, 0, 0}, both, both, none},
  };
  // Where a stood before the current stop. After the first stop this is the origin, where b is
  // still within reach; after the second it is (40, 0, 0), where nothing is left.
  Vec3 last{0, 0, 0};
  for (const Stop& s : stops) {
    a->transform()->SetPosition(s.at);
    EXPECT_EQ(names(s.at), s.atStop) << s.at.x << ", " << s.at.z;
    EXPECT_EQ(names({0.5f, 0, 0}), s.atB) << s.at.x << ", " << s.at.z;
    // A ball still listed in the cell it left would show up in this answer.
    EXPECT_EQ(names(last), s.atLast) << s.at.x << ", " << s.at.z;
    last = s.at;
  }
  // So far only a has moved. Moving b as well shows that the ball left behind is still found
  // alone.
  b->transform()->SetPosition({60, 0, 60});
  EXPECT_EQ(names({0, 0, 0}), onlyA);
  EXPECT_EQ(names({60, 0, 60}), onlyB);
}

TEST_F(PhysicsQueryTest, OverlapSphereTakesOnlyTheMaskedLayersAndTriggersWhenAsked) {
  BuildRow();
  struct Case {
    uint32_t mask;
    QueryTriggerInteraction triggers;
    std::vector<std::string> expected;  // in the order the colliders were made
  } cases[] = {
      {Physics::AllLayers, QueryTriggerInteraction::Ignore, {"near", "middle", "far"}},
      {Physics::AllLayers, QueryTriggerInteraction::Collide, {"near", "middle", "sensor", "far"}},
      {1u << 0, QueryTriggerInteraction::Ignore, {"near"}},
      {1u << 0, QueryTriggerInteraction::Collide, {"near", "sensor"}},
      {1u << 8 | 1u << 11, QueryTriggerInteraction::Ignore, {"middle", "far"}},
      {1u << 7, QueryTriggerInteraction::Collide, {}},
  };
  // The sphere reaches from 2.4 to 15.6 along x, so it touches all four shapes, from the sensor's
  // far side to the last box. Only the mask and the trigger setting can shorten the answer.
  for (const Case& c : cases) EXPECT_EQ(Overlap({9, 0, 0}, 6.6f, c.mask, c.triggers), c.expected) << c.mask;
}

TEST_F(PhysicsQueryTest, OverlapSphereMeasuresToTheShapesSurfaces) {
  Box("box", {0, 0, 0}, {2, 2, 2});  // faces at +-1
  // The gap to the face is 2.9 - 1 = 1.9, inside the radius of 2. From 3.1 it is 2.1, just
  // outside.
  EXPECT_EQ(Overlap({2.9f, 0, 0}, 2.0f, Physics::AllLayers), std::vector<std::string>{"box"});
  EXPECT_TRUE(Overlap({3.1f, 0, 0}, 2.0f, Physics::AllLayers).empty());
  // The corner (1,1,1) is sqrt(3) from the origin: a sphere at (2,2,2) of radius 1.8 reaches it.
  EXPECT_EQ(Overlap({2, 2, 2}, 1.8f, Physics::AllLayers), std::vector<std::string>{"box"});
  // The corner is about 1.732 away, so 1.7 misses it. A test against the sphere's bounding box
  // would wrongly report a hit here.
  EXPECT_TRUE(Overlap({2, 2, 2}, 1.7f, Physics::AllLayers).empty());
  // A radius of 0 is a valid question about a single point, unlike the negative radius refused in
  // the next test.
  EXPECT_EQ(Overlap({0.2f, 0, 0}, 0.0f, Physics::AllLayers), std::vector<std::string>{"box"}) << "inside";
}

TEST_F(PhysicsQueryTest, OverlapSphereFillsAtMostTheBufferAndRejectsBadArguments) {
  for (int i = 0; i < 5; ++i) Ball("b" + std::to_string(i), {static_cast<float>(i), 0, 0}, 0.4f);
  // All five balls are within reach but only three fit. The ones kept are the first made, not the
  // nearest: from x = 2 the nearest three would be b1, b2 and b3.
  EXPECT_EQ(Overlap({2, 0, 0}, 10, Physics::AllLayers, QueryTriggerInteraction::Ignore, 3),
            (std::vector<std::string>{"b0", "b1", "b2"}));
  // A missing buffer is an error in the log and a count of 0, even though the capacity claims room
  // for four.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 10, nullptr, 4), 0);
  EXPECT_TRUE(log.Contains("OverlapSphere", LogLevel::Error));
  Collider* one[1];
  // No room and a negative radius both give 0 as well, so a caller may loop up to the count
  // without checking further.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 10, one, 0), 0);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, -1, one, 1), 0);
}

TEST_F(PhysicsQueryTest, ClosestPointsOfTurnedAndScaledShapes) {
  struct Case {
    ShapeGeometry g;
    Quat rotation;
    Vec3 point;
    Vec3 expected;
  };
  // The three numbers are half sizes: seen from (5, 0, 0) the closest point of the unturned box is
  // at x = 1.
  ShapeGeometry box{ShapeKind::Box, {1, 2, 3}, 0, 0, 1};
  // Radius 0.5 around a segment reaching 1 to each side along x, so the rounded end is at 1 + 0.5
  // = 1.5.
  ShapeGeometry capsuleX{ShapeKind::Capsule, {}, 0.5f, 1.0f, 0};
  ShapeGeometry plane{ShapeKind::Plane, {}, 0, 0, 1};
  Quat quarterY = math::AngleAxis(90, math::Up);
  Case cases[] = {
      {box, Quat(1, 0, 0, 0), {5, 0, 0}, {1, 0, 0}},
      {box, Quat(1, 0, 0, 0), {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
      {box, quarterY, {5, 0, 0}, {3, 0, 0}},  // the long side now lies along x
      {capsuleX, Quat(1, 0, 0, 0), {5, 0, 0}, {1.5f, 0, 0}},
      {capsuleX, Quat(1, 0, 0, 0), {0.5f, 3, 0}, {0.5f, 0.5f, 0}},
      {plane, Quat(1, 0, 0, 0), {2, 3, 4}, {2, 0, 4}},
      {plane, Quat(1, 0, 0, 0), {2, -3, 4}, {2, -3, 4}},  // below the ground is inside
  };
  for (const Case& c : cases) {
    // A point inside the shape comes back unchanged instead of being moved to the surface, as the
    // second box case and the last plane case show.
    Vec3 p = shape::ClosestPoint(c.g, {0, 0, 0}, c.rotation, c.point);
    EXPECT_NEAR(glm::length(p - c.expected), 0.0f, 1e-4f) << p.x << "," << p.y << "," << p.z;
  }
}

TEST_F(PhysicsQueryTest, BoundsFollowEveryMoveOfTheObjectItsParentsAndItsShape) {
  GameObject* parent = MakeObject("parent", {0, 0, 0});
  GameObject* g = MakeObject("unit", {0, 0, 0});
  g->transform()->SetParent(parent->transform(), false);
  auto* capsule = g->AddComponent<CapsuleCollider>();
  // The height includes the rounded ends: 4 gives a half extent of 2 along y, with the radius
  // adding nothing to it.
  capsule->SetHeight(4);
  capsule->SetRadius(0.5f);
  auto expect = [&](Vec3 center, Vec3 extents, const char* after) {
    // Asked twice: the second answer may be the remembered one.
    for (int i = 0; i < 2; ++i) {
      Bounds b = capsule->bounds();
      EXPECT_NEAR(glm::length(b.center - center), 0.0f, 1e-4f) << after;
      EXPECT_NEAR(glm::length(b.extents - extents), 0.0f, 1e-4f) << after;
    }
  };
  expect({0, 0, 0}, {0.5f, 2, 0.5f}, "made");
  // Only the parent changes, yet the child's collider must notice that its remembered bounds are
  // out of date.
  parent->transform()->SetPosition({3, 0, 0});
  expect({3, 0, 0}, {0.5f, 2, 0.5f}, "the parent moved");
  // No bounds are read between these two moves. The second must still count when the first has
  // already made the remembered value stale.
  parent->transform()->SetPosition({3, 1, 0});
  parent->transform()->SetPosition({5, 1, 0});
  expect({5, 1, 0}, {0.5f, 2, 0.5f}, "the parent moved twice unread");
  // A quarter turn about z lays the capsule along x, so the x and y extents change places.
  g->transform()->SetLocalEulerAngles({0, 0, 90});
  expect({5, 1, 0}, {2, 0.5f, 0.5f}, "the object turned onto its side");
  // The length stays 4, so only the two extents across the capsule grow.
  capsule->SetRadius(1);
  expect({5, 1, 0}, {2, 1, 1}, "the radius grew");
  // The extents double but the centre stays, because the object sits at its parent's origin.
  parent->transform()->SetLocalScale({2, 2, 2});
  expect({5, 1, 0}, {4, 2, 2}, "the parent grew");
  // The turned object's own up direction is world -x, and the parent's scale doubles the offset: 5
  // - 2 = 3.
  capsule->SetCenter({0, 1, 0});
  expect({3, 1, 0}, {4, 2, 2}, "the centre moved up the turned object");
}

TEST_F(PhysicsQueryTest, CollidersTakeTheirObjectsScaleAndCentre) {
  GameObject* g = MakeObject("scaled", {10, 0, 0});
  g->transform()->SetLocalScale({2, 2, 2});
  // The size is left at its default of 1, which the object's scale of 2 turns into half extents of
  // 1.
  auto* box = g->AddComponent<BoxCollider>();
  box->SetCenter({0, 1, 0});  // two units up once scaled
  Bounds b = box->bounds();
  EXPECT_NEAR(glm::length(b.center - Vec3(10, 2, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(b.extents - Vec3(1, 1, 1)), 0.0f, 1e-4f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{10, 10, 0}, {0, -1, 0}}, hit));
  // The scaled centre is at y = 2 and the half height is 1, so the top face is at 3.
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);

  auto* capsule = MakeObject("capsule", {0, 0, 0})->AddComponent<CapsuleCollider>();
  // Direction 2 is the z axis. With a height of 4 the near end is at z = -2, which is 8 units from
  // the ray's start at -10.
  capsule->SetDirection(2);
  capsule->SetHeight(4);
  capsule->SetRadius(0.5f);
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.collider, capsule);
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

}  // namespace
