/*
 * Generates the battle's sea floor in code and sets the fog and light that go with it.
 * BuildBattlefield checks the theme, then hangs up to three cached meshes under the root: ground,
 * decals and props. The meshes are made on a theme's first use and kept for later battles. Prop
 * functions append coloured shapes to a shared MeshBuilder, so all props of a theme end up in a
 * single mesh, and RimSpots decides where most of them stand. The caches index their arrays
 * directly, so a theme number must pass CheckedTheme before it reaches them.
 */
#include "game/content/ArtBattlefield.h"

#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "game/content/ArtEffects.h"
#include "game/content/ArtKit.h"

#include <array>
#include <cmath>
#include <memory>

namespace content {
namespace {
using art::At;
using art::Hex;
using engine::Color;
using engine::Mat4;
using engine::Mesh;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::Vec2;
using engine::Vec3;

// Turns any number into a valid array index. With three themes, 3 or -1 logs the range 0..2 and
// becomes 0.
int CheckedTheme(int theme) {
  if (theme >= 0 && theme < kBattlefieldThemeCount) return theme;
  engine::Log::Warningf("battlefield theme {} does not exist (0..{}); using theme 0", theme, kBattlefieldThemeCount - 1);
  return 0;
}

struct GroundLook {
  Color sand, sandDark, rim;
};
GroundLook GroundOf(int theme) {
  switch (theme) {
    case 1: return {Hex(0xb5bf7e), Hex(0x7f9a5a), Hex(0x5a7d4f)};
    case 2: return {Hex(0xa39780), Hex(0x76705f), Hex(0x4f5d6e)};
    default: return {Hex(0xf0d49b), Hex(0xd9aa6c), Hex(0xc98f62)};
  }
}

// A smooth ripple pattern in [0, 1]: the sand's light and dark patches.
float Ripple(float x, float z) {
  // Each wave swings by at most 0.25 around the 0.5 middle, so the result cannot leave [0, 1] and
  // can serve as a blend weight without clamping.
  return 0.5f + 0.25f * std::sin(x * 0.55f + z * 0.23f) + 0.25f * std::cos(z * 0.41f - x * 0.17f);
}

// Flat where units walk, rising into dunes past the edges so the floor never ends in a hard line.
float GroundHeight(float x, float z) {
  // dx and dz measure how far a point lies beyond the flat 12 by 16 half-extents, and are 0 inside
  // them. Squaring makes the dunes start gently and then steepen: at x = 17, z = 0, dx is 1.25,
  // rim is 1.5625 and the height is 2.5 before the small wave is added.
  float dx = std::max(std::fabs(x) - 12.0f, 0.0f) / 4.0f;
  float dz = std::max(std::fabs(z) - 16.0f, 0.0f) / 5.0f;
  float rim = dx * dx + dz * dz;
  // The wave is added only past the edge, so the walked area stays at exactly y = 0, which the
  // decals and hand-placed props rely on.
  return rim * 1.6f + (rim > 0 ? 0.25f * std::sin(x * 1.3f) * std::cos(z * 0.9f) : 0.0f);
}

// A faceted grid, one flat-shaded pair of triangles per cell.
MeshPtr GroundMesh(int theme) {
  // The colours are captured by value because the mesh may be filled after this function has
  // returned. The theme is part of the name, so each theme's ground has a name of its own.
  return Mesh::OnDemand("battlefield_ground_" + std::to_string(theme), [look = GroundOf(theme)](
                                                                           std::vector<engine::Vertex>& vertices,
                                                                           std::vector<uint32_t>& indices) {
    // Cells are 3.4 by about 3.8 units. The grid gives 10 * 12 * 2 = 240 triangles with 720
    // vertices, as none are shared.
    constexpr int kCellsX = 10, kCellsZ = 12;
    constexpr float kWidth = 34, kDepth = 46;
    auto point = [&](int i, int j) {
      float x = -kWidth / 2 + kWidth * static_cast<float>(i) / kCellsX;
      float z = -kDepth / 2 + kDepth * static_cast<float>(j) / kCellsZ;
      return Vec3(x, GroundHeight(x, z), z);
    };
    // Picks one colour from a triangle's centre: sand patches from the ripple, then a blend
    // towards the rim colour that is complete at a height of 2.5.
    auto shade = [&](const Vec3& centre) {
      Color c = engine::Lerp(look.sand, look.sandDark, Ripple(centre.x, centre.z));
      float rim = engine::math::Clamp01(centre.y / 2.5f);
      return engine::Lerp(c, look.rim, rim);
    };
    // Every triangle gets three vertices of its own, carrying the face normal and a single colour.
    // Sharing vertices between neighbours would smooth the shading and lose the facets.
    auto tri = [&](Vec3 a, Vec3 b, Vec3 c) {
      Vec3 n = glm::normalize(glm::cross(b - a, c - a));
      Color col = shade((a + b + c) / 3.0f);
      // Read before the vertices are pushed, so that the three indices point at this triangle's
      // own vertices.
      auto base = static_cast<uint32_t>(vertices.size());
      for (const Vec3& p : {a, b, c}) vertices.push_back({p, n, col});
      indices.insert(indices.end(), {base, base + 1, base + 2});
    };
    for (int i = 0; i < kCellsX; ++i)
      for (int j = 0; j < kCellsZ; ++j) {
        // Corners are named by their i and j steps. The order in which both triangles list them
        // makes the cross product point up; reversing it would turn the normals into the ground.
        Vec3 p00 = point(i, j), p01 = point(i, j + 1), p11 = point(i + 1, j + 1), p10 = point(i + 1, j);
        tri(p00, p01, p11);
        tri(p00, p11, p10);
      }
  });
}

// --- Props. Each draws into a builder under a base placement, feet at the base's origin. ---

void Rock(MeshBuilder& b, const Mat4& m, Color c, float size) {
  b.SetColor(c);
  // The stone is squashed in height and turned a little so it does not look like a ball; a
  // smaller, lighter one leans against its side.
  b.SetTransform(m * At({0, size * 0.3f, 0}, {0, 20, 8}, {size * 1.3f, size * 0.8f, size}));
  b.Sphere(0.6f, 6, 3);
  b.SetColor(engine::Lerp(c, Color::White(), 0.15f));
  b.SetTransform(m * At({size * 0.55f, size * 0.15f, size * 0.3f}, {0, 50, 0}, {size * 0.6f, size * 0.45f, size * 0.5f}));
  b.Sphere(0.6f, 5, 2);
}

void BranchCoral(MeshBuilder& b, const Mat4& m, Color c, Color tip, float size) {
  const std::array<Vec3, 4> branches = {Vec3(0, 0, 0), Vec3(-30, 0, 20), Vec3(25, 0, -25), Vec3(10, 0, 35)};
  const std::array<float, 4> lengths = {1.5f, 1.1f, 1.2f, 0.9f};
  for (size_t i = 0; i < branches.size(); ++i) {
    // The rotation is about the coral's foot, so all four branches fan out from one point. The
    // size is applied outside the rotation and scales lengths and thickness alike.
    Mat4 branch = m * glm::scale(Mat4(1), Vec3(size)) * glm::mat4_cast(engine::math::Euler(branches[i]));
    b.SetColor(c);
    // Shapes are centred on their own origin, so a cone is lifted by half its length to stand on
    // the foot. For the 1.5 branch that is 0.75, and its tip ball sits at 1.38, slightly below the
    // point so the two overlap.
    b.SetTransform(branch * At({0, lengths[i] * 0.5f, 0}));
    b.Cone(0.17f, lengths[i], 5);
    b.SetColor(tip);
    b.SetTransform(branch * At({0, lengths[i] * 0.92f, 0}));
    b.Sphere(0.1f, 4, 2);
  }
}

void BrainCoral(MeshBuilder& b, const Mat4& m, Color c, float size) {
  b.SetColor(c);
  b.SetTransform(m * At({0, size * 0.25f, 0}, {0, 0, 0}, {size, size * 0.65f, size}));
  b.Sphere(0.6f, 7, 4);
  b.SetColor(engine::Lerp(c, Color::Black(), 0.2f));
  // A thin, slightly wider ring round the dome, in a darker shade of the same colour.
  b.SetTransform(m * At({0, size * 0.28f, 0}, {0, 30, 0}, {size * 1.02f, size * 0.15f, size * 1.02f}));
  b.Ring(0.48f, 0.06f, 7, 3);
}

void SeaFan(MeshBuilder& b, const Mat4& m, Color c, float size) {
  b.SetColor(engine::Lerp(c, Color::Black(), 0.3f));
  b.SetTransform(m * At({0, size * 0.3f, 0}));
  b.Cylinder(0.06f * size, size * 0.6f, 4);
  b.SetColor(c);
  // Depth is scaled to 0.12 of the size, which flattens the sphere into an upright disc on top of
  // the stalk.
  b.SetTransform(m * At({0, size * 1.0f, 0}, {0, 0, 0}, {size, size * 0.9f, size * 0.12f}));
  b.Sphere(0.7f, 6, 3);
}

void Starfish(MeshBuilder& b, const Mat4& m, Color c) {
  b.SetColor(c);
  for (int i = 0; i < 5; ++i) {
    float yaw = static_cast<float>(i) * 72.0f;
    // The right-hand matrix acts first: it lays the cone down along z and moves it 0.22 out from
    // the middle. The left-hand one then swings that arm round the vertical axis, so five steps of
    // 72 degrees close the star. The 0.35 squashes the cone's own z, which is vertical once it
    // lies down.
    b.SetTransform(m * At({0, 0.05f, 0}, {0, yaw, 0}) * At({0, 0, 0.22f}, {90, 0, 0}, {1, 1, 0.35f}));
    b.Cone(0.12f, 0.45f, 3);
  }
}

void Shell(MeshBuilder& b, const Mat4& m, Color c) {
  b.SetColor(c);
  b.SetTransform(m * At({0, 0.08f, 0}, {0, 0, 0}, {1, 0.45f, 0.8f}));
  b.Sphere(0.25f, 6, 3);
  b.SetColor(engine::Lerp(c, Color::White(), 0.4f));
  b.SetTransform(m * At({0, 0.08f, -0.2f}, {0, 0, 0}, {1, 0.6f, 0.5f}));
  b.Cone(0.1f, 0.12f, 4);
}

// Stacks four segments from the ground up, with p holding the foot of the next one, so each
// segment starts where the last one ended.
void Kelp(MeshBuilder& b, const Mat4& m, Color c, float height) {
  constexpr int kSegments = 4;
  float seg = height / kSegments;
  Vec3 p(0, 0, 0);
  for (int i = 0; i < kSegments; ++i) {
    // The lean changes with the segment and gives the stalk its bend: about 0, 11.6, 6.2 and -8.3
    // degrees from bottom to top.
    float lean = std::sin(static_cast<float>(i) * 1.3f) * 12.0f;
    b.SetColor(engine::Lerp(c, Hex(0xc5e063), static_cast<float>(i) / kSegments * 0.6f));
    b.SetTransform(m * At(p + Vec3(0, seg * 0.5f, 0), {lean * 0.3f, 0, lean}, {1, 1, 1}));
    // Five percent longer than the step, so neighbouring segments overlap and the bends show no
    // gaps.
    b.Box({0.14f, seg * 1.05f, 0.14f});
    // A broad leaf on every other segment, on alternate sides.
    if (i % 2 == 0) {
      // Only segments 0 and 2 get here: 0 puts its leaf on the negative x side, 2 on the positive.
      float side = i % 4 ? 1.0f : -1.0f;
      b.SetTransform(m * At(p + Vec3(side * 0.3f, seg * 0.7f, 0), {0, 0, -side * 50}, {1, 1, 1}));
      b.Box({0.1f, seg * 0.9f, 0.4f});
    }
    // A positive turn about z tips the top towards negative x, hence the minus sign. The height
    // grows by a full segment, which is close enough for leans under 12 degrees.
    p += Vec3(std::sin(lean * engine::math::Deg2Rad) * -seg, seg, 0);
  }
  b.SetColor(Hex(0xe9c46a));
  b.SetTransform(m * At(p));
  b.Sphere(0.18f, 4, 3);
}

void Urchin(MeshBuilder& b, const Mat4& m, Color c) {
  b.SetColor(c);
  b.SetTransform(m * At({0, 0.25f, 0}));
  b.Sphere(0.28f, 6, 3);
  for (int i = 0; i < 8; ++i) {
    float yaw = static_cast<float>(i) * 45.0f;
    float tilt = i % 2 ? 50.0f : 80.0f;
    // The same angles give both the direction and the cone's own rotation, so every spine points
    // straight away from the body. Centred 0.4 out and 0.35 long, a spine reaches from 0.225 to
    // 0.575, with its inner end buried in the body.
    Vec3 dir = engine::math::Euler(tilt, yaw, 0) * Vec3(0, 1, 0);
    b.SetTransform(m * At(Vec3(0, 0.25f, 0) + dir * 0.4f, {tilt, yaw, 0}));
    b.Cone(0.04f, 0.35f, 3);
  }
}

void Barrel(MeshBuilder& b, const Mat4& m, bool lying) {
  // A lying barrel is raised by its radius and a standing one by half its length, so both rest on
  // the sand. The hoops are placed relative to this base and follow either pose.
  Mat4 base = lying ? m * At({0, 0.38f, 0}, {0, 0, 90}) : m * At({0, 0.5f, 0});
  b.SetColor(Hex(0x8d5a3b));
  b.SetTransform(base);
  b.Cylinder(0.38f, 1.0f, 7);
  b.SetColor(Hex(0x495057));
  for (float y : {-0.3f, 0.3f}) {
    b.SetTransform(base * At({0, y, 0}));
    b.Cylinder(0.4f, 0.08f, 7);
  }
}

void Chest(MeshBuilder& b, const Mat4& m) {
  b.SetColor(Hex(0x7f4f24));
  b.SetTransform(m * At({0, 0.3f, 0}));
  b.Box({1.0f, 0.6f, 0.65f});
  b.SetColor(Hex(0x99582a));
  // The lid is tipped back 35 degrees, leaving the front open for the two coins below.
  b.SetTransform(m * At({0, 0.72f, -0.2f}, {-35, 0, 0}));
  b.Box({1.02f, 0.1f, 0.68f});
  b.SetColor(Hex(0xffd166));
  b.SetTransform(m * At({0, 0.3f, 0.33f}));
  b.Box({0.16f, 0.2f, 0.04f});
  for (Vec3 p : {Vec3(-0.15f, 0.64f, 0.05f), Vec3(0.2f, 0.66f, 0.08f)}) {
    b.SetTransform(m * At(p, {90, 0, 0}));
    b.Cylinder(0.1f, 0.03f, 5);
  }
}

void Anchor(MeshBuilder& b, const Mat4& m) {
  b.SetColor(Hex(0x6c757d));
  // The parts are laid out as if the anchor stood upright; this base tips the whole of it by 60
  // degrees.
  Mat4 base = m * At({0, 0.2f, 0}, {0, 0, 60});
  b.SetTransform(base * At({0, 1.0f, 0}));
  b.Cylinder(0.09f, 2.0f, 6);
  b.SetTransform(base * At({0, 2.1f, 0}, {90, 0, 0}));
  b.Ring(0.18f, 0.05f, 8, 3);
  b.SetTransform(base * At({0, 1.6f, 0}));
  b.Box({0.9f, 0.12f, 0.12f});
  for (float side : {-1.0f, 1.0f}) {
    b.SetTransform(base * At({side * 0.4f, 0.15f, 0}, {0, 0, -side * 60}));
    b.Box({0.12f, 0.8f, 0.12f});
    b.SetTransform(base * At({side * 0.7f, 0.4f, 0}, {0, 0, -side * 20}));
    b.Cone(0.12f, 0.3f, 4);
  }
}

// A broken hull lying on its side with a leaning mast and a torn flag.
void Wreck(MeshBuilder& b, const Mat4& m) {
  Color plank = Hex(0x6f4518), dark = Hex(0x432818);
  for (int i = 0; i < 5; ++i) {
    float y = 0.35f + 0.55f * static_cast<float>(i);
    // The hull is widest at its second and third planks and narrows above: 3.8, 4.6, 4.6, 3.8 and
    // 3.0. Each plank also sits 0.1 further back than the one below.
    float w = 5.0f - std::fabs(static_cast<float>(i) - 1.5f) * 0.8f;
    b.SetColor(i % 2 ? plank : dark);
    b.SetTransform(m * At({0, y, -0.1f * static_cast<float>(i)}, {-12, 0, 4.0f * static_cast<float>(i % 2)}));
    b.Box({w, 0.5f, 0.3f});
  }
  b.SetColor(dark);
  b.SetTransform(m * At({2.6f, 1.4f, 0}, {0, 0, -15}));
  b.Box({0.4f, 2.8f, 0.5f});
  b.SetColor(Hex(0x9c6644));
  b.SetTransform(m * At({-0.8f, 3.0f, -0.6f}, {-10, 0, 18}));
  b.Cylinder(0.14f, 5.0f, 6);
  b.SetTransform(m * At({-1.3f, 4.3f, -0.8f}, {-10, 0, 18}));
  b.Box({2.2f, 0.12f, 0.12f});
  b.SetColor(Hex(0x2b2d42));
  b.SetTransform(m * At({-1.2f, 4.9f, -0.9f}, {-10, 10, 18}));
  b.Box({0.05f, 0.7f, 1.0f});
  b.SetColor(Hex(0xf1faee));
  b.SetTransform(m * At({-1.05f, 4.95f, -0.82f}, {-10, 10, 18}, {1, 1, 1}));
  b.Sphere(0.14f, 5, 2);
  // Portholes.
  b.SetColor(Hex(0x0b3954));
  for (float x : {-0.8f, 0.8f}) {
    b.SetTransform(m * At({x, 1.25f, 0.12f}, {78, 0, 0}));
    b.Cylinder(0.18f, 0.1f, 5);
  }
}

void Cannon(MeshBuilder& b, const Mat4& m) {
  b.SetColor(Hex(0x343a40));
  b.SetTransform(m * At({0, 0.35f, 0}, {80, 0, 0}));
  b.Cylinder(0.22f, 1.4f, 7);
  b.SetTransform(m * At({0, 0.35f, -0.7f}));
  b.Sphere(0.24f, 6, 3);
  b.SetColor(Hex(0x6f4518));
  for (float side : {-1.0f, 1.0f}) {
    b.SetTransform(m * At({side * 0.28f, 0.2f, -0.2f}, {90, 0, 90}));
    b.Cylinder(0.2f, 0.08f, 6);
  }
}

// Spots round the fight, out of the clear middle: the two sides (leaving the cage's place on the right
// free), then the far and the near end.
// Where the battle puts the cage of the animal to be freed.
constexpr Vec2 kCageSpot{8.0f, 7.0f};

struct Spot {
  Vec3 position;
  float yaw;
  float size;
};
// Places count props in four bands by turns: left, right, far, near. t spreads them evenly along
// the bands, and a sine of the index stands in for randomness, so the same count and phase give
// the same layout every time.
std::vector<Spot> RimSpots(int count, float phase) {
  std::vector<Spot> spots;
  for (int i = 0; i < count; ++i) {
    float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    float wobble = std::sin(static_cast<float>(i) * 2.4f + phase);
    Vec3 p;
    int band = i % 4;
    float u = 0.5f + 0.5f * wobble;
    if (band < 2) {  // left and right sides
      float side = band == 0 ? -1.0f : 1.0f;
      // x lies between 8.0 and 9.8 from the middle, outside the clear half-width of 7.
      p = {side * (8.0f + 1.8f * u), 0, -11.0f + 22.0f * t};
      // A prop on the right within 2.2 of the cage's z is pushed a further 2.2 away from it, so it
      // ends at least that far off. With 12 props, number 9 starts at z = 6.42 and moves to 4.22.
      if (side > 0 && std::fabs(p.z - kCageSpot.y) < 2.2f) p.z += p.z < kCageSpot.y ? -2.2f : 2.2f;
    } else {  // far and near ends
      float side = band == 2 ? 1.0f : -1.0f;
      // The ends lie 11.6 to 14.6 from the middle, beyond the clear half-depth of 10.
      p = {-10.0f + 20.0f * t, 0, side * (11.6f + 3.0f * u)};
    }
    // Sunk by 0.1 so that no gap shows under a prop. Within the bands above the ground is still
    // flat, so y comes out as -0.1; the height lookup starts to matter if a band is moved past 12
    // in x or 16 in z.
    p.y = GroundHeight(p.x, p.z) - 0.1f;
    spots.push_back({p, 37.0f * static_cast<float>(i) + phase * 50.0f, 0.85f + 0.35f * (0.5f + 0.5f * wobble)});
  }
  return spots;
}

// The scale is uniform, so a prop keeps its proportions; the spot's size of 0.85 to 1.2 multiplies
// the size passed to the prop itself.
Mat4 Place(const Spot& s) { return At(s.position, {0, s.yaw, 0}, {s.size, s.size, s.size}); }

MeshPtr CoralReefProps() {
  MeshBuilder b;
  const std::array<Color, 4> corals = {Hex(0xff6f91), Hex(0xff9671), Hex(0xc34a9c), Hex(0xffc75f)};
  auto spots = RimSpots(12, 0.3f);
  for (size_t i = 0; i < spots.size(); ++i) {
    Mat4 m = Place(spots[i]);
    // Only the branch corals of case 0 and the sea fans use this colour. With 12 spots each kind
    // of prop appears twice, and the two get different colours: spots 0 and 6 take the first and
    // third.
    Color c = corals[i % corals.size()];
    switch (i % 6) {
      case 0: BranchCoral(b, m, c, Hex(0xfff3b0), 1.0f); break;
      case 1: BrainCoral(b, m, Hex(0xf9a03f), 1.3f); break;
      case 2: Rock(b, m, Hex(0x8d99ae), 1.2f); break;
      case 3: SeaFan(b, m, c, 1.3f); break;
      case 4: BranchCoral(b, m, Hex(0x845ec2), Hex(0xffc75f), 1.2f); break;
      default: BrainCoral(b, m, Hex(0xd65db1), 0.9f); break;
    }
  }
  // A few small things nearer the play area.
  Starfish(b, At({-7.8f, 0, 3.0f}, {0, 20, 0}), Hex(0xff6f3c));
  // Hand-placed pieces stand on flat ground at y = 0, just outside the clear area: either |x| is
  // above 7 or |z| is above 10.
  Starfish(b, At({7.8f, 0, -4.5f}, {0, 60, 0}), Hex(0xff9671));
  Shell(b, At({-7.7f, 0, -6.0f}, {0, 140, 0}), Hex(0xffe5d9));
  Shell(b, At({4.0f, 0, 10.8f}, {0, 200, 0}), Hex(0xf7cad0));
  return b.Build("battlefield_props_0");
}

MeshPtr KelpForestProps() {
  MeshBuilder b;
  auto spots = RimSpots(11, 1.1f);
  for (size_t i = 0; i < spots.size(); ++i) {
    Mat4 m = Place(spots[i]);
    switch (i % 5) {
      case 0:
      // Heights vary between 5.5 and 7.5 before the spot's own size is applied: spot 0 gives 5.5,
      // spot 2 gives 7.5.
      case 2: Kelp(b, m, Hex(0x386641), 5.5f + static_cast<float>(i % 3)); break;
      case 1: Rock(b, m, Hex(0x6c757d), 1.4f); break;
      case 3: Kelp(b, m, Hex(0x6a994e), 4.0f); break;
      default: Urchin(b, m, Hex(0x5a189a)); break;
    }
  }
  Urchin(b, At({-7.9f, 0, 2.5f}), Hex(0x240046));
  Starfish(b, At({7.8f, 0, -4.0f}, {0, 30, 0}), Hex(0xf4a261));
  Shell(b, At({-3.0f, 0, 10.8f}, {0, 70, 0}), Hex(0xfefae0));
  return b.Build("battlefield_props_1");
}

MeshPtr SunkenShipProps() {
  MeshBuilder b;
  // The two large pieces have fixed places at the far end, and only eight spots are filled round
  // them.
  Wreck(b, At({-3.0f, 0, 15.5f}, {0, 8, 0}));
  Anchor(b, At({6.5f, 0, 13.0f}, {0, -30, 0}));
  auto spots = RimSpots(8, 2.0f);
  for (size_t i = 0; i < spots.size(); ++i) {
    Mat4 m = Place(spots[i]);
    switch (i % 6) {
      case 0: Barrel(b, m, false); break;
      case 1: Rock(b, m, Hex(0x5c677d), 1.4f); break;
      case 2: Barrel(b, m, true); break;
      case 3: Cannon(b, m); break;
      case 4: Rock(b, m, Hex(0x4a4e69), 1.1f); break;
      default: Kelp(b, m, Hex(0x52796f), 3.5f); break;
    }
  }
  Chest(b, At({-8.3f, 0, 4.0f}, {0, 60, 0}));
  Shell(b, At({7.8f, 0, -5.0f}, {0, 110, 0}), Hex(0xe5e5e5));
  return b.Build("battlefield_props_2");
}

// Flat things on the sand that units walk over: pebbles, shell bits, dark ripple marks. None stands more
// than a hand high, so they may lie in the middle of the fight.
MeshPtr DecalsMesh(int theme) {
  GroundLook look = GroundOf(theme);
  const std::array<Color, 3> bits = theme == 0   ? std::array<Color, 3>{Hex(0xff9671), Hex(0xfff3e0), Hex(0xc34a9c)}
                                    : theme == 1 ? std::array<Color, 3>{Hex(0x6a994e), Hex(0xe9edc9), Hex(0x9c6644)}
                                                 : std::array<Color, 3>{Hex(0x8d99ae), Hex(0xffd166), Hex(0x6f4518)};
  MeshBuilder b;
  constexpr int kDecals = 16;
  for (int i = 0; i < kDecals; ++i) {
    // A scatter by the golden angle: even cover without clumps.
    float a = static_cast<float>(i) * 2.39996f;
    // The square root gives every decal an equal share of the area; without it they would crowd
    // the middle. r runs from 0.18 to 0.98, so with the factors 10.5 and 14 all of them stay on
    // the flat ground.
    float r = std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(kDecals));
    Vec3 p(std::cos(a) * r * 10.5f, 0, std::sin(a) * r * 14.0f);
    float yaw = static_cast<float>(i) * 47.0f;
    switch (i % 3) {
      case 0:  // a dark ripple mark
        b.SetColor(engine::Lerp(look.sandDark, Color::Black(), 0.22f));
        // Raised by 0.01, because a plane at exactly the ground's height would flicker against it.
        b.SetTransform(At(p + Vec3(0, 0.01f, 0), {0, yaw, 0}));
        b.Plane({2.0f, 0.2f});
        b.SetTransform(At(p + Vec3(0.25f, 0.01f, 0.45f), {0, yaw + 8, 0}));
        b.Plane({1.5f, 0.16f});
        break;
      case 1:  // a pebble pair
        b.SetColor(bits[static_cast<size_t>(i) % bits.size()]);
        b.SetTransform(At(p, {0, yaw, 0}, {1.3f, 0.3f, 1}));
        b.Sphere(0.26f, 4, 2);
        b.SetTransform(At(p + Vec3(0.45f, 0, 0.15f), {0, yaw, 0}, {1, 0.3f, 0.8f}));
        b.Sphere(0.17f, 4, 2);
        break;
      default:  // a shell bit
        b.SetColor(bits[static_cast<size_t>(i + 1) % bits.size()]);
        b.SetTransform(At(p, {0, yaw, 0}, {1, 0.3f, 0.8f}));
        b.Sphere(0.24f, 4, 2);
        break;
    }
  }
  return b.Build("battlefield_decals_" + std::to_string(theme));
}

// The static array outlives every call, so the returned reference stays valid. The mesh is built
// the first time its theme is asked for; the ground and prop lookups below work the same way.
const MeshPtr& DecalsOfTheme(int theme) {
  static std::array<MeshPtr, kBattlefieldThemeCount> meshes;
  auto& m = meshes[static_cast<size_t>(theme)];
  if (!m) m = DecalsMesh(theme);
  return m;
}

const MeshPtr& GroundOfTheme(int theme) {
  static std::array<MeshPtr, kBattlefieldThemeCount> meshes;
  if (!meshes[static_cast<size_t>(theme)]) meshes[static_cast<size_t>(theme)] = GroundMesh(theme);
  return meshes[static_cast<size_t>(theme)];
}

const MeshPtr& PropsOfTheme(int theme) {
  static std::array<MeshPtr, kBattlefieldThemeCount> meshes;
  auto& m = meshes[static_cast<size_t>(theme)];
  // The last branch takes whatever is not 0 or 1, which after the range check can only be 2.
  if (!m) m = theme == 0 ? CoralReefProps() : theme == 1 ? KelpForestProps() : SunkenShipProps();
  return m;
}
}  // namespace

ThemeLook ThemeSettings(int theme) {
  switch (CheckedTheme(theme)) {
    // Values follow the field order of ThemeLook: ambient, fog colour, fog start, fog end, light
    // colour, light intensity. Reordering those fields would silently mix up these rows.
    case 1: return {Hex(0x5d7f6a), Hex(0x2e7d6b), 18, 55, Hex(0xf1ffd6), 0.7f};
    case 2: return {Hex(0x4d5f8a), Hex(0x1d4e89), 16, 50, Hex(0xd6e4ff), 0.75f};
    default: return {Hex(0x5f7f98), Hex(0x3fb8d4), 22, 65, Hex(0xfff4e0), 0.55f};
  }
}

// Overwrites the scene's ambient and fog settings outright and keeps no earlier values. A null
// camera or light is skipped.
void ApplyThemeSettings(int theme, engine::RenderSettings& settings, engine::Camera* camera, engine::Light* light) {
  ThemeLook look = ThemeSettings(theme);
  settings.ambient = look.ambient;
  settings.fog = true;
  settings.fogColor = look.fogColor;
  settings.fogStart = look.fogStart;
  settings.fogEnd = look.fogEnd;
  if (camera) camera->backgroundColor = look.fogColor;
  if (light) {
    light->color = look.lightColor;
    light->intensity = look.lightIntensity;
  }
}

void BuildBattlefield(engine::GameObject& root, int theme) {
  // Replacing the parameter here keeps all three lookups in range and logs a bad theme once
  // instead of three times.
  theme = CheckedTheme(theme);
  art::AddPart(root, "Ground", GroundOfTheme(theme));
  art::AddPart(root, "Decals", DecalsOfTheme(theme));
  art::AddPart(root, "Props", PropsOfTheme(theme));
  // Bubbles rising from a few vents along the edges.
  const std::array<Vec3, 3> vents = {Vec3(-8.6f, 0, 8.0f), Vec3(8.8f, 0, -2.0f), Vec3(2.0f, 0, 12.5f)};
  for (size_t i = 0; i < vents.size(); ++i) {
    // The vents are named Bubbles1 to Bubbles3. BubbleEffect loops, so they run without any
    // further call.
    AddEffect(root, "Bubbles" + std::to_string(i + 1), BubbleEffect, vents[i]);
  }
}

}  // namespace content
