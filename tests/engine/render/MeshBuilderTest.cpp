/*
 * Checks the meshes that MeshBuilder makes: the geometry of each shape, and how transform, colour
 * and appended meshes affect what is added. A builder collects shapes until BuildMesh() returns a
 * finished mesh or Build() returns one that makes its data when first read. Either call empties
 * the builder but keeps its transform and colour. The later tests hold the two paths against each
 * other byte by byte, and the last one checks the on-demand mesh by itself.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace engine;

namespace {
struct ShapeCase {
  const char* name;
  std::function<void(MeshBuilder&)> build;
  // True for a surface without open edges. It turns on the outward and closure checks, which a
  // flat plane cannot meet.
  bool closed;
};

// Cross product of two edges, left unnormalised so that the normals of a whole mesh can be summed
// by area. It points towards the side from which the corners run counter-clockwise.
Vec3 FaceNormal(const Mesh& m, size_t t) {
  const Vec3& a = m.vertices()[m.indices()[t * 3]].position;
  const Vec3& b = m.vertices()[m.indices()[t * 3 + 1]].position;
  const Vec3& c = m.vertices()[m.indices()[t * 3 + 2]].position;
  return glm::cross(b - a, c - a);  // length is twice the area
}

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Every shape: valid indices, faces wound counter-clockwise seen from outside (so they agree with the
// vertex normals and point away from the centre), and closed shapes enclose their volume.
TEST_P(ShapeTest, FacesPointOutwardAndAgreeWithNormals) {
  MeshBuilder b;
  GetParam().build(b);
  Mesh m = b.BuildMesh(GetParam().name);
  ASSERT_GT(m.TriangleCount(), 0u);
  ASSERT_EQ(m.indices().size() % 3, 0u);
  for (uint32_t i : m.indices()) ASSERT_LT(i, m.vertices().size());
  Vec3 sum(0);
  for (size_t t = 0; t < m.TriangleCount(); ++t) {
    Vec3 n = FaceNormal(m, t);
    sum += n;
    // Triangles of nearly no area have no reliable direction, so their winding is not judged.
    if (glm::length(n) < 1e-7f) continue;
    Vec3 centre = (m.vertices()[m.indices()[t * 3]].position + m.vertices()[m.indices()[t * 3 + 1]].position +
                   m.vertices()[m.indices()[t * 3 + 2]].position) / 3.0f;
    Vec3 vn = m.vertices()[m.indices()[t * 3]].normal + m.vertices()[m.indices()[t * 3 + 1]].normal + m.vertices()[m.indices()[t * 3 + 2]].normal;
    EXPECT_GT(glm::dot(n, vn), 0) << GetParam().name << " triangle " << t;
    // Shapes are centred on the origin, so an outward face points away from it. The ring is left
    // out because the faces round its hole rightly point towards the centre.
    if (GetParam().closed && std::string(GetParam().name) != "ring") {
      EXPECT_GE(glm::dot(n, centre), -1e-5f) << GetParam().name << " triangle " << t;
    }
  }
  if (GetParam().closed) {
    // Over a closed surface the area-weighted normals cancel out. A missing or flipped triangle
    // leaves a remainder.
    EXPECT_LT(glm::length(sum), 1e-3f) << GetParam().name << " is not closed";
  }
  for (const Vertex& v : m.vertices()) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest,
                         ::testing::Values(ShapeCase{"box", [](MeshBuilder& b) { b.Box({1, 2, 3}); }, true},
                                           ShapeCase{"roundedBox", [](MeshBuilder& b) { b.RoundedBox({2, 1, 1.5f}, 0.3f); }, true},
                                           ShapeCase{"sphere", [](MeshBuilder& b) { b.Sphere(1, 10, 6); }, true},
                                           ShapeCase{"capsule", [](MeshBuilder& b) { b.Capsule(0.5f, 2, 8, 3); }, true},
                                           ShapeCase{"cylinder", [](MeshBuilder& b) { b.Cylinder(0.5f, 2, 9); }, true},
                                           ShapeCase{"cone", [](MeshBuilder& b) { b.Cone(0.5f, 1, 7); }, true},
                                           ShapeCase{"ring", [](MeshBuilder& b) { b.Ring(1, 0.2f, 12, 5); }, true},
                                           ShapeCase{"plane", [](MeshBuilder& b) { b.Plane({2, 3}); }, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilder, LowPolyCountsStayLow) {
  MeshBuilder b;
  b.Sphere(1, 10, 6);
  EXPECT_EQ(b.TriangleCount(), 100u);  // one triangle a segment at each pole, two in the four bands between
  MeshBuilder box;
  box.Box({1, 1, 1});
  EXPECT_EQ(box.TriangleCount(), 12u);
  EXPECT_EQ(box.VertexCount(), 24u);  // hard edges: four corners per face
}

TEST(MeshBuilder, TransformAndColourApplyToLaterShapesOnly) {
  MeshBuilder b;
  b.SetColor({1, 0, 0, 1});
  b.Box({1, 1, 1});
  // The right-hand factor works first: the box is stretched to half-height 0.5 * 4 = 2 and then
  // moved to x = 10.
  b.SetTransform(glm::translate(Mat4(1.0f), Vec3(10, 0, 0)) * glm::scale(Mat4(1.0f), Vec3(1, 4, 1)));
  b.SetColor({0, 0, 1, 1});
  b.Box({1, 1, 1});
  Mesh m = b.BuildMesh("two");
  ASSERT_EQ(m.vertices().size(), 48u);
  for (size_t i = 0; i < 24; ++i) {
    EXPECT_LE(std::fabs(m.vertices()[i].position.x), 0.5f);
    EXPECT_EQ(m.vertices()[i].color, Color(1, 0, 0, 1));
  }
  for (size_t i = 24; i < 48; ++i) {
    EXPECT_NEAR(std::fabs(m.vertices()[i].position.x - 10), 0.5f, 1e-5f);
    EXPECT_NEAR(std::fabs(m.vertices()[i].position.y), 2.0f, 1e-5f);
    EXPECT_EQ(m.vertices()[i].color, Color(0, 0, 1, 1));
  }
  // The stretched box's top face still has an up normal of length 1.
  bool sawUp = false;
  for (size_t i = 24; i < 48; ++i) sawUp |= glm::length(m.vertices()[i].normal - Vec3(0, 1, 0)) < 1e-5f;
  EXPECT_TRUE(sawUp);
  EXPECT_EQ(b.VertexCount(), 0u) << "Build starts a new mesh";
}

TEST(MeshBuilder, AppendMultipliesColoursAndOffsetsIndices) {
  MeshBuilder part;
  part.SetColor({0.5f, 1, 1, 1});
  part.Plane({1, 1});
  Mesh piece = part.BuildMesh();
  MeshBuilder b;
  b.Box({1, 1, 1});
  b.SetColor({1, 0.5f, 1, 1});
  b.Append(piece);
  Mesh m = b.BuildMesh();
  ASSERT_EQ(m.vertices().size(), 28u);
  // Colours multiply per channel: (0.5, 1, 1) from the piece times (1, 0.5, 1) from the builder.
  EXPECT_EQ(m.vertices()[24].color, Color(0.5f, 0.5f, 1, 1));
  // The box has 36 indices and 24 vertices, so the plane's indices start at 36 and must be raised
  // by 24; otherwise they would point into the box.
  for (size_t i = 36; i < m.indices().size(); ++i) EXPECT_GE(m.indices()[i], 24u);
  EXPECT_EQ(m.version, 1u);
}
}  // namespace

namespace {
// The same shapes, transforms and colours in every call.
void AddSample(MeshBuilder& b) {
  // Colour and transform change between shapes, so a delayed build that applied only the last
  // state to everything would differ.
  b.SetColor({1, 0.5f, 0.25f, 1});
  b.Sphere(0.6f, 7, 4);
  b.SetTransform(glm::translate(Mat4(1.0f), Vec3(1, 2, 3)) * glm::scale(Mat4(1.0f), Vec3(2, 0.5f, 1)));
  b.RoundedBox({1, 2, 1}, 0.2f);
  b.SetColor({0, 1, 0, 1});
  b.Cone(0.3f, 1, 5);
  b.ResetTransform();
  b.Ring(0.5f, 0.1f, 8, 3);
}

// Exact equality with no tolerance. The sizes are compared first, so memcmp does not run past the
// shorter array.
bool SameData(const Mesh& a, const Mesh& b) {
  return a.vertices().size() == b.vertices().size() && a.indices() == b.indices() &&
         std::memcmp(a.vertices().data(), b.vertices().data(), a.vertices().size() * sizeof(Vertex)) == 0;
}
}  // namespace

// A built mesh makes its triangles when first read, and they are exactly the ones made at once.
TEST(MeshBuilder, BuiltMeshIsMadeOnFirstReadAsIfMadeAtOnce) {
  MeshBuilder now, later;
  AddSample(now);
  AddSample(later);
  Mesh made = now.BuildMesh("now");
  MeshPtr onDemand = later.Build("later");
  EXPECT_FALSE(onDemand->IsMade());
  EXPECT_EQ(onDemand->name, "later");
  EXPECT_EQ(onDemand->version, 1u);
  // Asking for the count is already a read and makes the mesh. The name and version before it can
  // be had without that.
  EXPECT_EQ(onDemand->TriangleCount(), made.TriangleCount());
  EXPECT_TRUE(onDemand->IsMade());
  EXPECT_TRUE(SameData(*onDemand, made));
  // A builder keeps its transform and colour for the next mesh, made now or later alike.
  now.Box({1, 1, 1});
  later.Box({1, 1, 1});
  EXPECT_TRUE(SameData(*later.Build(), now.BuildMesh()));
}

// Counting, appending and building again: the shapes come out in the order they were added.
TEST(MeshBuilder, CountsAndAppendKeepTheOrderOfShapes) {
  MeshBuilder part;
  part.Plane({1, 1});
  MeshPtr piece = part.Build();
  MeshBuilder b, reference;
  AddSample(b);
  // Counted halfway through; the count must match a finished mesh and leave the builder able to
  // take more shapes.
  EXPECT_EQ(b.VertexCount(), [] {
    MeshBuilder c;
    AddSample(c);
    return c.BuildMesh().vertices().size();
  }());
  // The piece has not been read yet, while the reference appends a finished mesh; both must give
  // the same bytes.
  b.Append(*piece);
  b.Cylinder(0.2f, 1, 6);
  AddSample(reference);
  reference.Append([] {
    MeshBuilder p;
    p.Plane({1, 1});
    return p.BuildMesh();
  }());
  reference.Cylinder(0.2f, 1, 6);
  EXPECT_TRUE(SameData(*b.Build(), reference.BuildMesh()));
  EXPECT_EQ(b.VertexCount(), 0u) << "Build starts a new mesh";
}

TEST(Mesh, OnDemandRecipeRunsOnceAndCopiesShareNothing) {
  int runs = 0;
  // The recipe holds a reference to the counter, so it must not run after this test has ended.
  MeshPtr m = Mesh::OnDemand("tri", [&runs](std::vector<Vertex>& v, std::vector<uint32_t>& i) {
    ++runs;
    v = {Vertex{}, Vertex{{1, 0, 0}}, Vertex{{0, 0, 1}}};
    i = {0, 2, 1};
  });
  Mesh copy = *m;  // unmade: the copy carries its own recipe
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(m->TriangleCount(), 1u);
  EXPECT_EQ(m->vertices().size(), 3u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(copy.indices(), m->indices());
  // Reading the copy ran its own recipe. The original's finished triangles were not shared with
  // it, although they were there by then.
  EXPECT_EQ(runs, 2);
}
