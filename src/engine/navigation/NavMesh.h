#pragma once
// The navigation mesh of the active scene, baked from its live NavMeshSource components, and the queries
// on it. The mesh bakes itself when the set of sources has changed since the last bake (a scene loaded,
// a source was added, enabled, disabled or destroyed), at the latest before the next crowd update, and
// whenever an agent or a query needs it first. Moving a source after the bake does not re-bake.
#include "engine/Math.h"

namespace engine {

// How the mesh is cut: the agent size it is eroded for and the voxel size of the bake.
struct NavMeshSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;   // steps higher than this block
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.2f;        // horizontal voxel size; raised on very large fields
  float cellHeight = 0.1f;
};

struct NavMeshHit {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 0, 0};  // the wall's normal for a blocked ray cast
  float distance = 0;
  bool hit = false;
};

class NavMesh {
 public:
  // Builds the mesh now from every live source. False (the mesh is then empty) when there is no walkable
  // ground; false with an error when the bake failed, the previous mesh being kept.
  static bool Bake();
  // Drops the mesh; agents stay registered and are placed again by the next bake.
  static void Clear();
  // Whether a changed set of sources bakes by itself (on by default).
  static bool BakeOnSceneLoad();
  static void SetBakeOnSceneLoad(bool bake);

  static const NavMeshSettings& Settings();
  // Takes effect at the next bake (and marks the mesh for one).
  static void SetSettings(const NavMeshSettings& settings);

  static bool HasMesh();
  static int PolygonCount();
  // How many times the mesh has been built in this run.
  static int BakeCount();

  // The nearest point of the mesh within maxDistance of point.
  static bool SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& out);
  // Walks the surface from `from` (snapped to the mesh) towards `to`. True when an edge of the mesh
  // stops it: out.position is then where, out.normal the edge's normal. A `from` off the mesh counts as
  // blocked at once. False when the way is clear; out.position is then `to` on the mesh.
  static bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& out);
};

}  // namespace engine
