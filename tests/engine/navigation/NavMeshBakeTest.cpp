/*
 * Checks what a bake makes of ground and obstacle sources, and when a bake happens. Most tests lay
 * out sources, bake by a direct call, a frame or a query, and then probe the mesh with
 * SamplePosition and Raycast. BakeCount shows whether a change led to exactly one new bake. The
 * last tests compare the quick mesh of a single flat rectangle with the voxel bake of the same
 * field.
 */
#include "NavFixture.h"

#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshBake.h"

using namespace engine;

namespace navtest {
namespace {

using NavMeshBakeTest = NavTest;

TEST_F(NavMeshBakeTest, GroundBakesAndSamplesNearbyPoints) {
  Ground(20, 20);
  ASSERT_TRUE(NavMesh::Bake());
  EXPECT_TRUE(NavMesh::HasMesh());
  EXPECT_GT(NavMesh::PolygonCount(), 0);

  NavMeshHit hit;
  // The point hangs 2 above the field and the search reaches 3, so the hit lies straight below at
  // distance 2.
  ASSERT_TRUE(NavMesh::SamplePosition({3, 2, -4}, 3, hit));
  EXPECT_NEAR(hit.position.x, 3, 0.01f);
  EXPECT_NEAR(hit.position.z, -4, 0.01f);
  EXPECT_NEAR(hit.position.y, 0, 0.2f);
  EXPECT_NEAR(hit.distance, 2, 0.2f);
  // Outside the field: the nearest point is the eroded edge, about 10.5 units away.
  EXPECT_FALSE(NavMesh::SamplePosition({20, 0, 0}, 5, hit));
  // The same hit was filled by the query above, so a miss has to clear it.
  EXPECT_FALSE(hit.hit);
  ASSERT_TRUE(NavMesh::SamplePosition({20, 0, 0}, 12, hit));
  EXPECT_LT(hit.position.x, 10.0f);
  EXPECT_GT(hit.position.x, 9.0f);
}

TEST_F(NavMeshBakeTest, ObstacleCutsAHoleWidenedByTheAgentRadius) {
  Ground(20, 20);
  Obstacle({0, 0, 0}, {4, 2, 4});
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1.0f, hit));
  EXPECT_FALSE(NavMesh::SamplePosition({0, 2, 0}, 1.0f, hit)) << "the top of a tall obstacle is not walkable";
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 4.0f, hit));
  // Half the box is 2 and the agent radius adds about 0.5, so the nearest free point is about 2.5
  // from the centre; 2.4 leaves room for the bake's rounding.
  EXPECT_GE(Flat(hit.position, {0, 0, 0}), 2.4f);
  EXPECT_TRUE(NavMesh::SamplePosition({6, 0, 6}, 0.1f, hit));
}

TEST_F(NavMeshBakeTest, RaycastStopsAtObstaclesAndPassesOpenGround) {
  Ground(20, 20);
  Obstacle({0, 0, 0}, {2, 2, 8});
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshHit hit;
  // True means the way is blocked. The ray runs from -6 to about -1.5, hence the distance of 4.5,
  // and the normal points back at the start.
  ASSERT_TRUE(NavMesh::Raycast({-6, 0, 0}, {6, 0, 0}, hit));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, -1.5f, 0.35f);  // the wall's face, pushed out by the agent radius
  EXPECT_LT(hit.normal.x, -0.9f);
  EXPECT_NEAR(hit.distance, 4.5f, 0.35f);

  // The wall ends at z = 4, so this line passes it. A clear ray reports its end point as the
  // position.
  EXPECT_FALSE(NavMesh::Raycast({-6, 0, 6}, {6, 0, 6}, hit));
  EXPECT_FALSE(hit.hit);
  EXPECT_NEAR(hit.position.x, 6, 0.01f);
  // A start off the mesh never reports a clear way.
  EXPECT_TRUE(NavMesh::Raycast({50, 0, 50}, {6, 0, 6}, hit));
}

// Sources are placed by their transforms, mirrors included.
struct PlacedGround {
  const char* name;
  Vec3 position;
  // In degrees.
  Vec3 euler;
  Vec3 scale;
  Vec3 inside;   // on the mesh
  Vec3 outside;  // not on the mesh
};

class NavMeshPlacedGroundTest : public NavTest, public ::testing::WithParamInterface<PlacedGround> {};

TEST_P(NavMeshPlacedGroundTest, MeshFollowsTheSourceTransform) {
  const PlacedGround& c = GetParam();
  GameObject* g = GameObject::Create("ground");
  g->transform()->SetPosition(c.position);
  g->transform()->SetEulerAngles(c.euler);
  g->transform()->SetLocalScale(c.scale);
  NavMeshSource::AddGround(g, NavMeshSource::Shape::Plane, {10, 0, 4});
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition(c.inside, 0.3f, hit));
  EXPECT_FALSE(NavMesh::SamplePosition(c.outside, 0.3f, hit));
}

// The plane is 10 by 4 before the transform. Turned by 90 degrees its long side runs along z, so z
// = 3 is inside and x = 3 outside. Scaled by 2 and 0.5 it is 20 by 2, so x = 8 is inside and z =
// 1.5 outside. The mirror reverses the winding of the triangles, and the ground must still count
// as facing up.
INSTANTIATE_TEST_SUITE_P(
    Transforms, NavMeshPlacedGroundTest,
    ::testing::Values(PlacedGround{"moved", {30, 5, 0}, {0, 0, 0}, {1, 1, 1}, {33, 5, 0}, {30, 5, 3}},
                      PlacedGround{"turned", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 3}, {3, 0, 0}},
                      PlacedGround{"scaled", {0, 0, 0}, {0, 0, 0}, {2, 1, 0.5f}, {8, 0, 0}, {0, 0, 1.5f}},
                      PlacedGround{"mirrored", {0, 0, 0}, {0, 0, 0}, {-1, 1, 1}, {3, 0, 0}, {0, 0, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshBakeTest, BoxGroundIsWalkableOnTop) {
  GameObject* g = GameObject::Create("deck");
  // The box is 1 high and centred at -0.5, which puts its top at height 0.
  g->transform()->SetPosition({0, -0.5f, 0});
  NavMeshSource::AddGround(g, NavMeshSource::Shape::Box, {12, 1, 12});
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({2, 1, 2}, 1.5f, hit));
  EXPECT_NEAR(hit.position.y, 0, 0.2f);
}

TEST_F(NavMeshBakeTest, NothingToBakeLeavesNoMeshQuietly) {
  GameObject::Create("empty");
  EXPECT_FALSE(NavMesh::Bake());
  EXPECT_FALSE(NavMesh::HasMesh());
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 100, hit));
  // A scene without sources is a normal case, unlike a bake that fails, so no error may be logged.
  EXPECT_FALSE(log.Contains("Navigation", LogLevel::Error));
}

TEST_F(NavMeshBakeTest, BadSourceIsNamedAndLeftOutOthersStillBake) {
  Ground(20, 20);
  GameObject* bad = GameObject::Create("brokenRock");
  // Left at the origin, where the last check samples: the refused rock must not cut a hole there.
  NavMeshSource::AddObstacle(bad, {-1, 2, 2});
  GameObject* nan = GameObject::Create("nanRock");
  nan->transform()->SetPosition({std::nanf(""), 0, 0});
  NavMeshSource::AddObstacle(nan, {2, 2, 2});
  ASSERT_TRUE(NavMesh::Bake());
  EXPECT_TRUE(log.Contains("brokenRock", LogLevel::Error));
  EXPECT_TRUE(log.Contains("nanRock", LogLevel::Error));
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.1f, hit));
}

TEST_F(NavMeshBakeTest, FailedBakeKeepsThePreviousMesh) {
  GameObject* field = Ground(20, 20);
  ASSERT_TRUE(NavMesh::Bake());
  // An inactive source no longer takes part, which leaves the tiny ground alone in the next bake.
  field->SetActive(false);
  Ground(0.5f, 0.5f, "tinyGround");  // smaller than the agent: nothing is left after erosion
  EXPECT_FALSE(NavMesh::Bake());
  EXPECT_TRUE(log.Contains("Navigation bake failed", LogLevel::Error));
  EXPECT_TRUE(NavMesh::HasMesh());
  NavMeshHit hit;
  // This point is on the first field, so the mesh still in use is the old one.
  EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, 0.1f, hit));
}

TEST_F(NavMeshBakeTest, BakesByItselfOnceWhenSourcesChange) {
  Ground(20, 20);
  // Adding a source does not bake at once; the next frame or query does.
  EXPECT_EQ(NavMesh::BakeCount(), 0);
  Frames(1);
  EXPECT_TRUE(NavMesh::HasMesh());
  EXPECT_EQ(NavMesh::BakeCount(), 1);
  Frames(5);
  EXPECT_EQ(NavMesh::BakeCount(), 1) << "an unchanged scene is not baked again";

  GameObject* rock = Obstacle({0, 0, 0}, {4, 2, 4});
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1, hit)) << "a query bakes a changed mesh first";
  EXPECT_EQ(NavMesh::BakeCount(), 2);
  Destroy(rock);
  Frames(1);
  // Removing a source counts as a change too, and the hole closes again.
  EXPECT_EQ(NavMesh::BakeCount(), 3);
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.1f, hit));
}

TEST_F(NavMeshBakeTest, AutomaticBakeCanBeTurnedOff) {
  NavMesh::SetBakeOnSceneLoad(false);
  Ground(20, 20);
  Frames(2);
  EXPECT_FALSE(NavMesh::HasMesh());
  // The switch affects the automatic bake; a direct call still works.
  EXPECT_TRUE(NavMesh::Bake());
}

TEST_F(NavMeshBakeTest, EachLoadedSceneGetsItsOwnMesh) {
  auto& sm = SceneManager::Get();
  // Narrow reaches z = 20 but only x = 2, and Wide the other way round, so each probe point lies
  // on one of the two meshes. Menu has no sources, and loading it must drop the mesh of the scene
  // before.
  sm.Register("Narrow", 0, [] { Ground(4, 40); });
  sm.Register("Wide", 1, [] { Ground(40, 4); });
  sm.Register("Menu", 2, [] { GameObject::Create("title"); });
  NavMeshHit hit;
  ASSERT_TRUE(sm.LoadScene("Narrow"));
  Frames(1);
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 15}, 0.1f, hit));
  ASSERT_TRUE(sm.LoadScene("Wide"));
  Frames(1);
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 15}, 0.1f, hit));
  EXPECT_TRUE(NavMesh::SamplePosition({15, 0, 0}, 0.1f, hit));
  ASSERT_TRUE(sm.LoadScene("Menu"));
  Frames(1);
  EXPECT_FALSE(NavMesh::HasMesh());
}

TEST_F(NavMeshBakeTest, ShutdownDropsTheMeshAndTheNextRunBakesAgain) {
  Ground(20, 20);
  ASSERT_TRUE(NavMesh::Bake());
  Restart();
  EXPECT_FALSE(NavMesh::HasMesh());
  // The count starts over with the engine, so bakes of an earlier run do not carry into the next.
  EXPECT_EQ(NavMesh::BakeCount(), 0);
  Ground(10, 10);
  NavMeshAgent* a = Agent({0, 0, 0});
  Frames(1);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_TRUE(a->SetDestination({3, 0, 3}));
}

TEST(NavMeshBakePipeline, NoGroundTrianglesIsAnError) {
  nav::BakeGeometry g;
  // The last argument is false, so this triangle is not ground and the bake has nothing to walk
  // on.
  g.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, false);
  nav::BakedTile tile;
  std::string error;
  EXPECT_FALSE(nav::BakeTile(g, NavMeshSettings{}, tile, error));
  EXPECT_FALSE(error.empty());
  // A failed bake leaves no data behind in the tile.
  EXPECT_EQ(tile.data, nullptr);
}

// A lone flat rectangle is meshed without voxels; its edges must sit where the voxel bake puts them.
TEST_F(NavMeshBakeTest, AFlatFieldMeshesWithTheVoxelBakesEdges) {
  // All four lie outside the field, which ends at 20, so each sample returns the nearest point of
  // the mesh's edge. The corner probe is the farthest, about 15 units away and within the search
  // radius of 20.
  const Vec3 probes[] = {{-30, 0, 0}, {0, 0, 30}, {30, 0, -30}, {-30, 0, 25}};
  Ground(40, 40);
  ASSERT_TRUE(NavMesh::Bake());
  EXPECT_GT(NavMesh::PolygonCount(), 4) << "no edge longer than the voxel bake's";
  std::vector<Vec3> flat;
  NavMeshHit hit;
  for (const Vec3& p : probes) {
    ASSERT_TRUE(NavMesh::SamplePosition(p, 20, hit));
    flat.push_back(hit.position);
  }
  // A pebble far from every probe sends the same field through the voxel bake.
  Obstacle({15, 0, 15}, {0.4f, 1, 0.4f});
  ASSERT_TRUE(NavMesh::Bake());
  for (size_t i = 0; i < flat.size(); ++i) {
    ASSERT_TRUE(NavMesh::SamplePosition(probes[i], 20, hit));
    EXPECT_LT(Flat(hit.position, flat[i]), 0.3f) << "probe " << i << ": within about a cell";
  }
}

TEST_F(NavMeshBakeTest, AFlatFieldIsOpenCornerToCornerAcrossItsQuads) {
  Ground(40, 40);
  ASSERT_TRUE(NavMesh::Bake());
  NavMeshHit hit;
  // Long enough to cross the inner borders between polygons, which must not stop a ray as the
  // outer edge does.
  EXPECT_FALSE(NavMesh::Raycast({-19, 0, -19}, {19, 0, 18}, hit));
  EXPECT_NEAR(hit.position.x, 19, 0.01f);
  EXPECT_TRUE(NavMesh::Raycast({0, 0, 0}, {0, 0, 30}, hit)) << "the edge stops a ray";
  // The field ends at 20 and the mesh about an agent radius earlier.
  EXPECT_NEAR(hit.position.z, 19.4f, 0.25f);
}

}  // namespace
}  // namespace navtest
