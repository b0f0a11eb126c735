#pragma once
// Low-poly shapes built in code, merged into one mesh with transforms and vertex colours. The game's
// art is made from these: each call appends a shape, Build() hands out the finished mesh.
#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  // Every shape added after this is moved by `m` (shapes are authored around the origin).
  void SetTransform(const Mat4& m) { transform_ = m; }
  void ResetTransform() { transform_ = Mat4(1.0f); }
  void SetColor(const Color& c) { color_ = c; }

  // Centred on the origin. `size` is the full extent.
  void Box(const Vec3& size);
  // A box whose edges are bevelled by `radius` (flat bevels: a cheap rounded look).
  void RoundedBox(const Vec3& size, float radius);
  // UV sphere with `segments` around and `rings` from pole to pole (at least 3 and 2).
  void Sphere(float radius, int segments = 10, int rings = 6);
  // Along Y, total height `height` including both caps.
  void Capsule(float radius, float height, int segments = 10, int capRings = 3);
  // Along Y, from y=-height/2 to y=+height/2, with caps.
  void Cylinder(float radius, float height, int segments = 12);
  // Base at y=-height/2, tip at +height/2.
  void Cone(float radius, float height, int segments = 12);
  // In the XZ plane facing +Y.
  void Plane(const Vec2& size);
  // A ring in the XZ plane: a torus with `radius` to the tube's centre and tube radius `tube`.
  void Ring(float radius, float tube, int segments = 16, int tubeSegments = 6);
  // Appends another mesh under the current transform and colour (colours multiply).
  void Append(const Mesh& other);

  size_t VertexCount() const { return mesh_.vertices.size(); }
  size_t TriangleCount() const { return mesh_.TriangleCount(); }
  // Hands out the mesh and starts a new one.
  MeshPtr Build(std::string name = {});
  Mesh BuildMesh(std::string name = {});

 private:
  uint32_t AddVertex(const Vec3& p, const Vec3& n);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { mesh_.indices.insert(mesh_.indices.end(), {a, b, c}); }
  void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n);
  // Surface of revolution about Y from a profile of (radius, y) points with their 2D normals.
  void Lathe(const Vec2* profile, const Vec2* normals, int count, int segments);
  // Three bands of two profile points each (sharp edges between them); empty bands are skipped.
  void LatheStrips(const Vec2* points, const Vec2* normals, int segments);

  Mesh mesh_;
  Mat4 transform_{1.0f};
  Color color_ = Color::White();
};

}  // namespace engine
