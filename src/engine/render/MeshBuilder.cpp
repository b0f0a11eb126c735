/*
 * Records simple shapes and turns them into triangles as late as possible. Add notes a shape with
 * the current colour and transform in pending_; Make later replays the notes through a
 * Tessellator, which appends to a vertex and an index list. Whatever needs real triangles at once
 * (the counts, Append, BuildMesh) calls MakePending first, so the finished lists hold what came
 * before the pending shapes and order is kept. Build instead hands lists and notes to an on-demand
 * mesh, which makes the triangles when first read.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Turns shapes into triangles, appended to two lists.
class Tessellator {
 public:
  Tessellator(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) : vertices_(vertices), indices_(indices) {}
  void SetTransform(const Mat4& m) {
    transform_ = m;
    // Normals go through the inverse transpose so non-uniform scales keep them perpendicular.
    normalTransform_ = glm::transpose(glm::inverse(glm::mat3(m)));
  }
  void SetColor(const Color& c) { color_ = c; }

  uint32_t AddVertex(const Vec3& p, const Vec3& n);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices_.insert(indices_.end(), {a, b, c}); }
  void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n);
  void Box(const Vec3& size);
  void RoundedBox(const Vec3& size, float radius);
  void Sphere(float radius, int segments, int rings);
  void Capsule(float radius, float height, int segments, int capRings);
  void Cylinder(float radius, float height, int segments);
  void Cone(float radius, float height, int segments);
  void Plane(const Vec2& size);
  void Ring(float radius, float tube, int segments, int tubeSegments);

 private:
  // Surface of revolution about Y from a profile of (radius, y) points with their 2D normals.
  void Lathe(const Vec2* profile, const Vec2* normals, int count, int segments);
  // Three bands of two profile points each (sharp edges between them); empty bands are skipped.
  void LatheStrips(const Vec2* points, const Vec2* normals, int segments);

  std::vector<Vertex>& vertices_;
  std::vector<uint32_t>& indices_;
  Mat4 transform_{1.0f};
  glm::mat3 normalTransform_{1.0f};
  Color color_ = Color::White();
};

// Returns the index of the new vertex, which takes the current transform and colour. Scaling
// changes a normal's length, so it is made unit length again; one too short to have a direction,
// or NaN, becomes straight up.
uint32_t Tessellator::AddVertex(const Vec3& p, const Vec3& n) {
  Vec3 wp = Vec3(transform_ * Vec4(p, 1));
  Vec3 wn = normalTransform_ * n;
  float len = glm::length(wn);
  wn = len > 1e-8f ? wn / len : Vec3(0, 1, 0);
  vertices_.push_back({wp, wn, color_});
  return static_cast<uint32_t>(vertices_.size() - 1);
}

// The corners go round the edge, and their order decides which side is the front. The four
// vertices are the quad's own and share n, so it shades flat with sharp edges.
void Tessellator::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n) {
  uint32_t i0 = AddVertex(a, n), i1 = AddVertex(b, n), i2 = AddVertex(c, n), i3 = AddVertex(d, n);
  AddTriangle(i0, i1, i2);
  AddTriangle(i0, i2, i3);
}

void Tessellator::Box(const Vec3& size) {
  Vec3 h = size * 0.5f;
  // Each face counter-clockwise seen from outside.
  AddQuad({h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
  AddQuad({-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
  AddQuad({-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
  AddQuad({-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
  AddQuad({h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
  AddQuad({-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
}

// The radius is cut to the smallest half side: a 2 x 1 x 1 box with radius 0.8 gets 0.5. Points
// are laid on the sharp box, then pulled to distance r from the nearest point of the inner box.
// For a cube of side 2 and r = 0.25, the corner (1, 1, 1) has core 0.75 and normal 0.577 on each
// axis, so it lands at about 0.894.
void Tessellator::RoundedBox(const Vec3& size, float radius) {
  Vec3 h = size * 0.5f;
  float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  if (r <= 1e-5f) {
    Box(size);
    return;
  }
  Vec3 inner = h - Vec3(r);
  // Each face is a 3x3 grid whose outer strips are pushed onto the rounded edge.
  auto place = [&](const Vec3& p, Vec3& pos, Vec3& n) {
    Vec3 core = glm::clamp(p, -inner, inner);
    Vec3 d = p - core;
    float len = glm::length(d);
    n = len > 1e-6f ? d / len : Vec3(0, 1, 0);
    pos = core + n * r;
  };
  const float t[4] = {-1, 0, 0, 1};
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      uint32_t idx[4][4];
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          Vec3 p(0);
          p[axis] = sign * h[axis];
          p[u] = (i == 0 || i == 3) ? t[i] * h[u] : (i == 1 ? -inner[u] : inner[u]);
          p[v] = (j == 0 || j == 3) ? t[j] * h[v] : (j == 1 ? -inner[v] : inner[v]);
          Vec3 pos, n;
          place(p, pos, n);
          idx[i][j] = AddVertex(pos, n);
        }
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          uint32_t a = idx[i][j], b = idx[i + 1][j], c = idx[i + 1][j + 1], d = idx[i][j + 1];
          // u x v points along +axis; flip the winding on the negative side.
          if (sign > 0) {
            AddTriangle(a, b, c);
            AddTriangle(a, c, d);
          } else {
            AddTriangle(a, c, b);
            AddTriangle(a, d, c);
          }
        }
    }
  }
}

// Makes one row of vertices per profile point and joins neighbouring rows. A row has segments + 1
// vertices, the last repeating the first at a full turn, so the index arithmetic needs no
// wrap-around: 8 segments give rows of 9, and vertex a meets a + 9 in the row above.
void Tessellator::Lathe(const Vec2* profile, const Vec2* normals, int count, int segments) {
  segments = std::max(segments, 3);
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < count; ++i) {
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * math::Pi * static_cast<float>(s) / static_cast<float>(segments);
      float c = std::cos(a), sn = std::sin(a);
      AddVertex({profile[i].x * c, profile[i].y, profile[i].x * sn}, {normals[i].x * c, normals[i].y, normals[i].x * sn});
    }
  }
  uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int i = 0; i + 1 < count; ++i) {
    for (int s = 0; s < segments; ++s) {
      uint32_t a = base + static_cast<uint32_t>(i) * row + static_cast<uint32_t>(s);
      uint32_t b = a + 1, c = a + row, d = c + 1;
      // Profiles run bottom to top; seen from outside, (a, c, d) and (a, d, b) are counter-clockwise.
      // A ring of radius 0 (a pole) leaves one of the two triangles empty.
      if (profile[i].x > 1e-6f) AddTriangle(a, d, b);
      if (profile[i + 1].x > 1e-6f) AddTriangle(a, c, d);
    }
  }
}

void Tessellator::Sphere(float radius, int segments, int rings) {
  rings = std::max(rings, 2);
  std::vector<Vec2> p(static_cast<size_t>(rings + 1)), n(static_cast<size_t>(rings + 1));
  for (int i = 0; i <= rings; ++i) {
    float a = -math::Pi / 2 + math::Pi * static_cast<float>(i) / static_cast<float>(rings);
    n[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
    p[static_cast<size_t>(i)] = n[static_cast<size_t>(i)] * radius;
  }
  // The cosine of a quarter turn may miss 0 slightly in floats. The poles are put exactly on the
  // axis so that Lathe sees radius 0 there and leaves out the empty triangles.
  p.front().x = 0;
  p.back().x = 0;
  Lathe(p.data(), n.data(), rings + 1, segments);
}

// height includes both caps: radius 0.5 and height 2 give half = 0.5, caps from -1 to -0.5 and
// from 0.5 to 1. The equator appears in both caps, and the band between the two copies is the
// straight side. A height below twice the radius gives a sphere.
void Tessellator::Capsule(float radius, float height, int segments, int capRings) {
  capRings = std::max(capRings, 1);
  float half = std::max(height * 0.5f - radius, 0.0f);
  std::vector<Vec2> p, n;
  for (int i = 0; i <= capRings; ++i) {  // bottom cap, pole to equator
    float a = -math::Pi / 2 + (math::Pi / 2) * static_cast<float>(i) / static_cast<float>(capRings);
    n.push_back({std::cos(a), std::sin(a)});
    p.push_back({std::cos(a) * radius, std::sin(a) * radius - half});
  }
  for (int i = 0; i <= capRings; ++i) {  // top cap, equator to pole
    float a = (math::Pi / 2) * static_cast<float>(i) / static_cast<float>(capRings);
    n.push_back({std::cos(a), std::sin(a)});
    p.push_back({std::cos(a) * radius, std::sin(a) * radius + half});
  }
  p.front().x = 0;
  p.back().x = 0;
  Lathe(p.data(), n.data(), static_cast<int>(p.size()), segments);
}

void Tessellator::Cylinder(float radius, float height, int segments) {
  float h = height * 0.5f;
  // Separate rings for the caps so the edges stay sharp.
  const Vec2 p[6] = {{0, -h}, {radius, -h}, {radius, -h}, {radius, h}, {radius, h}, {0, h}};
  const Vec2 n[6] = {{0, -1}, {0, -1}, {1, 0}, {1, 0}, {0, 1}, {0, 1}};
  LatheStrips(p, n, segments);
}

void Tessellator::Cone(float radius, float height, int segments) {
  float h = height * 0.5f;
  // At right angles to the slope, which runs (-radius, height) from rim to tip. Radius 3 and
  // height 4 give (0.8, 0.6), and -3 * 0.8 + 4 * 0.6 = 0.
  Vec2 side = glm::normalize(Vec2(height, radius));
  // The third pair is a single point repeated, so LatheStrips skips it: a cone has no top cap.
  const Vec2 p[6] = {{0, -h}, {radius, -h}, {radius, -h}, {0, h}, {0, h}, {0, h}};
  const Vec2 n[6] = {{0, -1}, {0, -1}, side, side, side, side};
  LatheStrips(p, n, segments);
}

void Tessellator::LatheStrips(const Vec2* points, const Vec2* normals, int segments) {
  // Pairs of profile points, each pair one band (with its own normals).
  for (int i = 0; i < 6; i += 2) {
    if (points[i] == points[i + 1]) continue;
    Lathe(points + i, normals + i, 2, segments);
  }
}

void Tessellator::Plane(const Vec2& size) {
  Vec2 h = size * 0.5f;
  AddQuad({-h.x, 0, -h.y}, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}, {0, 1, 0});
}

void Tessellator::Ring(float radius, float tube, int segments, int tubeSegments) {
  segments = std::max(segments, 3);
  tubeSegments = std::max(tubeSegments, 3);
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * math::Pi * static_cast<float>(s) / static_cast<float>(segments);
    Vec3 dir(std::cos(a), 0, std::sin(a));
    for (int t = 0; t <= tubeSegments; ++t) {
      float b = 2 * math::Pi * static_cast<float>(t) / static_cast<float>(tubeSegments);
      Vec3 n = dir * std::cos(b) + Vec3(0, std::sin(b), 0);
      AddVertex(dir * radius + n * tube, n);
    }
  }
  uint32_t row = static_cast<uint32_t>(tubeSegments + 1);
  for (int s = 0; s < segments; ++s)
    for (int t = 0; t < tubeSegments; ++t) {
      uint32_t a = base + static_cast<uint32_t>(s) * row + static_cast<uint32_t>(t);
      uint32_t b = a + 1, c = a + row, d = c + 1;
      AddTriangle(a, b, d);
      AddTriangle(a, d, c);
    }
}

}  // namespace

// Shapes added under the same transform share one stored matrix and refer to it by index. The list
// is also checked for being empty, so the first shape after a reset has a matrix to refer to.
void MeshBuilder::Add(Shape s) {
  if (transformChanged_ || pending_.transforms.empty()) {
    pending_.transforms.push_back(transform_);
    transformChanged_ = false;
  }
  s.transform = static_cast<uint32_t>(pending_.transforms.size() - 1);
  s.color = color_;
  pending_.shapes.push_back(s);
}

// The slots a, b, n and m change meaning with the kind (a RoundedBox keeps its radius in b, a
// Sphere in a), so what is stored here must match what Make reads back.
void MeshBuilder::Box(const Vec3& size) { Add({.kind = ShapeKind::Box, .size = size}); }
void MeshBuilder::RoundedBox(const Vec3& size, float radius) { Add({.kind = ShapeKind::RoundedBox, .size = size, .b = radius}); }
void MeshBuilder::Sphere(float radius, int segments, int rings) {
  Add({.kind = ShapeKind::Sphere, .a = radius, .n = segments, .m = rings});
}
void MeshBuilder::Capsule(float radius, float height, int segments, int capRings) {
  Add({.kind = ShapeKind::Capsule, .a = radius, .b = height, .n = segments, .m = capRings});
}
void MeshBuilder::Cylinder(float radius, float height, int segments) {
  Add({.kind = ShapeKind::Cylinder, .a = radius, .b = height, .n = segments});
}
void MeshBuilder::Cone(float radius, float height, int segments) {
  Add({.kind = ShapeKind::Cone, .a = radius, .b = height, .n = segments});
}
void MeshBuilder::Plane(const Vec2& size) { Add({.kind = ShapeKind::Plane, .size = Vec3(size.x, 0, size.y)}); }
void MeshBuilder::Ring(float radius, float tube, int segments, int tubeSegments) {
  Add({.kind = ShapeKind::Ring, .a = radius, .b = tube, .n = segments, .m = tubeSegments});
}

void MeshBuilder::Make(const Shapes& shapes, std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
  Tessellator t(vertices, indices);
  // No shape has this index, so the first one sets its transform. After that the matrix, and the
  // inverse it needs for normals, is worked out again only when the index changes.
  uint32_t transform = UINT32_MAX;
  for (const Shape& s : shapes.shapes) {
    if (s.transform != transform) {
      transform = s.transform;
      t.SetTransform(shapes.transforms[transform]);
    }
    t.SetColor(s.color);
    switch (s.kind) {
      case ShapeKind::Box: t.Box(s.size); break;
      case ShapeKind::RoundedBox: t.RoundedBox(s.size, s.b); break;
      case ShapeKind::Sphere: t.Sphere(s.a, s.n, s.m); break;
      case ShapeKind::Capsule: t.Capsule(s.a, s.b, s.n, s.m); break;
      case ShapeKind::Cylinder: t.Cylinder(s.a, s.b, s.n); break;
      case ShapeKind::Cone: t.Cone(s.a, s.b, s.n); break;
      case ShapeKind::Plane: t.Plane({s.size.x, s.size.z}); break;
      case ShapeKind::Ring: t.Ring(s.a, s.b, s.n, s.m); break;
    }
  }
}

void MeshBuilder::MakePending() {
  if (pending_.shapes.empty()) return;
  Make(pending_, vertices_, indices_);
  pending_ = Shapes{};
  transformChanged_ = true;
}

// Counting makes the pending triangles, so a Build straight after it returns a finished mesh, not
// an on-demand one.
size_t MeshBuilder::VertexCount() {
  MakePending();
  return vertices_.size();
}

size_t MeshBuilder::TriangleCount() {
  MakePending();
  return indices_.size() / 3;
}

// Pending shapes are made first, so that base counts their vertices: with 24 already held, index 5
// of the other mesh becomes 29. Reading the other mesh runs its recipe if that has not happened
// yet. Its colours are multiplied by the current one.
void MeshBuilder::Append(const Mesh& other) {
  MakePending();
  Tessellator t(vertices_, indices_);
  t.SetTransform(transform_);
  auto base = static_cast<uint32_t>(vertices_.size());
  for (const Vertex& v : other.vertices()) {
    t.SetColor(Multiply(color_, v.color));
    t.AddVertex(v.position, v.normal);
  }
  for (uint32_t i : other.indices()) indices_.push_back(base + i);
}

Mesh MeshBuilder::BuildMesh(std::string name) {
  MakePending();
  Mesh out(std::move(name), std::move(vertices_), std::move(indices_));
  // A moved-from vector has no promised contents, so both lists are emptied explicitly before the
  // builder is used again.
  vertices_ = {};
  indices_ = {};
  return out;
}

MeshPtr MeshBuilder::Build(std::string name) {
  if (pending_.shapes.empty()) return std::make_shared<const Mesh>(BuildMesh(std::move(name)));
  // The recipe owns all it needs and does not refer to the builder, which may be reused or
  // destroyed before the mesh is read.
  Mesh::Recipe recipe = [made = std::move(vertices_), madeIndices = std::move(indices_), shapes = std::move(pending_)](
                            std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) mutable {
    // Moving the captured lists out is possible because Mesh runs its recipe once. They go in
    // first, so Make appends after them and their indices stay right.
    vertices = std::move(made);
    indices = std::move(madeIndices);
    Make(shapes, vertices, indices);
  };
  vertices_ = {};
  indices_ = {};
  pending_ = Shapes{};
  transformChanged_ = true;
  return Mesh::OnDemand(std::move(name), std::move(recipe));
}

}  // namespace engine
