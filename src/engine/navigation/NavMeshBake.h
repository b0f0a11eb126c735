#pragma once
// The bake pipeline, separate from the scene: triangles in, Detour tile data out. Internal to navigation.
#include "engine/navigation/NavMesh.h"

#include <string>
#include <vector>

namespace engine::nav {

// World-space triangle soup. Ground triangles become walkable where their slope allows; obstacle
// triangles are solid and never walkable.
struct BakeGeometry {
  std::vector<float> verts;  // x, y, z per vertex
  std::vector<int> tris;     // three vertex indices per triangle
  std::vector<unsigned char> ground;  // per triangle: 1 ground, 0 obstacle

  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool isGround);
  int TriangleCount() const { return static_cast<int>(tris.size() / 3); }
};

struct BakedTile {
  unsigned char* data = nullptr;  // allocated for Detour, which frees it with the mesh
  int size = 0;
  int polygons = 0;
  float cellSize = 0;  // the cell size used, after any widening for a large field
};

// False with a reason in `error` when the geometry yields no mesh.
bool BakeTile(const BakeGeometry& geometry, const NavMeshSettings& settings, BakedTile& out, std::string& error);

}  // namespace engine::nav
