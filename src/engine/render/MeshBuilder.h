#pragma once
// Low-poly shapes built in code, merged into one mesh with transforms and vertex colours. The game's
// art is made from these: each call appends a shape, Build() hands out the finished mesh.
//
// The builder writes down the shapes (with their transform and colour) and the mesh made by Build()
// turns them into triangles the first time its data is read, so a model that is never drawn or
// measured costs only the list of its shapes. The triangles are the same whenever they are made.
#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  // Every shape added after this is moved by `m` (shapes are authored around the origin).
  void SetTransform(const Mat4& m) {
    transform_ = m;
    transformChanged_ = true;
  }
  void ResetTransform() { SetTransform(Mat4(1.0f)); }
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
  // Appends another mesh under the current transform and colour (colours multiply). Makes the
  // triangles of everything added so far.
  void Append(const Mesh& other);

  // Both make the triangles of everything added so far.
  size_t VertexCount();
  size_t TriangleCount();
  // Hands out the mesh, made on first read, and starts a new one.
  MeshPtr Build(std::string name = {});
  // Hands out the mesh made now, and starts a new one.
  Mesh BuildMesh(std::string name = {});

 private:
  enum class ShapeKind : uint8_t { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Plane, Ring };
  // One shape as written down: its kind and sizes, and the transform and colour it was added under.
  struct Shape {
    ShapeKind kind = ShapeKind::Box;
    uint32_t transform = 0;  // index into the builder's transforms
    Vec3 size{0};        // Box, RoundedBox (full extent), Plane (x, z)
    float a = 0, b = 0;  // radius, then height, bevel radius or tube radius
    int n = 0, m = 0;    // segments, then rings, cap rings or tube segments
    Color color = Color::White();
  };
  struct Shapes {
    std::vector<Shape> shapes;
    std::vector<Mat4> transforms;
  };

  void Add(Shape s);
  void MakePending();
  // Appends the triangles of `shapes` to the two lists.
  static void Make(const Shapes& shapes, std::vector<Vertex>& vertices, std::vector<uint32_t>& indices);

  Shapes pending_;
  // Triangles already made (by Append or a count), before the pending shapes.
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  Mat4 transform_{1.0f};
  bool transformChanged_ = true;
  Color color_ = Color::White();
};

}  // namespace engine
