/*
 * Builds the battle props from simple solids. A private function models each mesh, and a public
 * Build function keeps it in a static, so it is made on first use and shared by later props, while
 * position, material settings and effects are set on each new object. Projectile meshes are
 * modelled with their nose towards +Z, so a caller only has to turn the root. Cylinders and cones
 * stand along Y by default, hence the many 90 degree turns about X. The tentacle differs from the
 * rest in being a chain of nested parts.
 */
#include "game/content/ArtProps.h"

#include "engine/render/TextMesh.h"
#include "game/content/ArtEffects.h"
#include "game/content/ArtKit.h"

#include <array>
#include <string>

namespace content {
namespace {
using art::At;
using art::Hex;
using engine::Color;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::Vec3;

// Radius of the circle the bars stand on. The base and roof discs add a small margin to it, so
// they follow when it changes.
constexpr float kCageRadius = 0.8f;
constexpr float kCageHeight = 1.7f;
constexpr int kCageBars = 8;

MeshPtr CageBaseMesh() {
  MeshBuilder b;
  b.SetColor(Hex(0x8d5a3b));
  b.SetTransform(At({0, 0.08f, 0}));
  b.Cylinder(kCageRadius + 0.12f, 0.16f, 12);
  b.SetColor(Hex(0xffd166));
  b.SetTransform(At({0, 0.17f, 0}));
  b.Cylinder(kCageRadius + 0.05f, 0.04f, 12);
  return b.Build("cage_base");
}

MeshPtr CageRoofMesh() {
  MeshBuilder b;
  b.SetColor(Hex(0x8d5a3b));
  b.SetTransform(At({0, 0.05f, 0}));
  b.Cylinder(kCageRadius + 0.1f, 0.1f, 12);
  b.SetColor(Hex(0xe76f51));
  b.SetTransform(At({0, 0.3f, 0}));
  b.Cone(kCageRadius + 0.15f, 0.45f, 12);
  b.SetColor(Hex(0xffd166));
  b.SetTransform(At({0, 0.6f, 0}));
  b.Sphere(0.1f, 6, 3);
  return b.Build("cage_roof");
}

MeshPtr CageBarMesh() {
  MeshBuilder b;
  b.SetColor(Hex(0xb0bec5));
  b.SetTransform(At({0, kCageHeight * 0.5f, 0}));
  b.Cylinder(0.045f, kCageHeight - 0.2f, 4);
  return b.Build("cage_bar");
}

MeshPtr HelpBubbleMesh() {
  MeshBuilder b;
  b.SetColor(Color::White());
  // Squashed to half depth, which leaves the front of the bubble 0.15 from its centre; the red
  // mark has to lie beyond that to be seen.
  b.SetTransform(At({0, 0, 0}, {0, 0, 0}, {1.2f, 1, 0.5f}));
  b.Sphere(0.3f, 8, 4);
  b.SetTransform(At({-0.18f, -0.3f, 0}, {0, 0, 150}, {1, 1, 0.5f}));
  b.Cone(0.09f, 0.2f, 4);
  b.SetColor(Hex(0xe63946));
  // Reaches from 0.135 to 0.185 in front of the centre, so its back is sunk in the bubble and its
  // face stands clear.
  b.SetTransform(At({0, 0.05f, -0.16f}));
  b.Box({0.08f, 0.26f, 0.05f});
  b.SetTransform(At({0, -0.16f, -0.16f}));
  b.Box({0.08f, 0.08f, 0.05f});
  return b.Build("cage_help");
}

MeshPtr PlaqueMesh() {
  MeshBuilder b;
  b.SetColor(Hex(0x264653));
  b.Box({0.8f, 0.34f, 0.06f});
  return b.Build("cage_plaque");
}

MeshPtr CoinMesh() {
  MeshBuilder b;
  // A darker rim round a raised, lighter face on both sides.
  b.SetColor(Hex(0xffa200));
  b.SetTransform(At({0, 0, 0}, {90, 0, 0}));
  b.Cylinder(0.3f, 0.07f, 8);
  b.SetColor(Hex(0xffd23f));
  b.SetTransform(At({0, 0, 0}, {90, 0, 0}));
  // Thicker than the rim, 0.1 against 0.07, so one disc stands 0.015 proud on both sides and makes
  // both faces.
  b.Cylinder(0.22f, 0.1f, 8);
  return b.Build("coin");
}

MeshPtr BulletMesh() {
  MeshBuilder b;
  // A blob of squirted water with a tail.
  b.SetColor(Hex(0xe0fbfc));
  b.Sphere(0.12f, 8, 4);
  b.SetColor(Hex(0x48cae4));
  // A turn of -90 degrees about X points the cone's tip to -Z, away from the flight. Its wide end,
  // at z -0.03, is buried in the blob.
  b.SetTransform(At({0, 0, -0.17f}, {-90, 0, 0}));
  b.Cone(0.1f, 0.28f, 6);
  return b.Build("bullet");
}

MeshPtr MissileMesh() {
  MeshBuilder b;
  b.SetColor(Hex(0xf1faee));
  b.SetTransform(At({0, 0, 0}, {90, 0, 0}));
  b.Cylinder(0.1f, 0.5f, 8);
  b.SetColor(Hex(0xe63946));
  b.SetTransform(At({0, 0, 0.35f}, {90, 0, 0}));
  b.Cone(0.1f, 0.2f, 8);
  b.SetTransform(At({0, 0, 0.05f}, {90, 0, 0}));
  // Slightly wider than the body's 0.1, as surfaces at the same radius would flicker against each
  // other.
  b.Cylinder(0.105f, 0.06f, 8);
  b.SetColor(Hex(0x457b9d));
  for (int i = 0; i < 4; ++i) {
    // Each fin is first moved out along Y, then turned about the rocket's axis to 45, 135, 225 or
    // 315 degrees. It starts 0.06 from the axis, inside the body, so no gap shows at its root.
    b.SetTransform(At({0, 0, -0.2f}, {0, 0, 45.0f + 90.0f * static_cast<float>(i)}) * At({0, 0.13f, 0}));
    b.Box({0.02f, 0.14f, 0.16f});
  }
  b.SetColor(Hex(0xffbe0b));
  b.SetTransform(At({0, 0, -0.36f}, {-90, 0, 0}));
  b.Cone(0.07f, 0.22f, 6);
  return b.Build("missile");
}

constexpr int kTentacleSegments = 4;
// Radii at the joints, hence one more than the segments: segment i runs from entry i to entry i +
// 1, and neighbours share the value between them.
constexpr float kTentacleRadius[kTentacleSegments + 1] = {0.11f, 0.085f, 0.062f, 0.042f, 0.018f};
constexpr float kTentacleLength[kTentacleSegments] = {0.34f, 0.3f, 0.27f, 0.24f};
// Degrees about X, each relative to the segment below, so they add up to 8, -14, -46 and -88: the
// tentacle first leans slightly back and ends almost level towards -Z.
constexpr float kTentacleBend[kTentacleSegments] = {8, -22, -32, -42};

// A tentacle segment from its base up along +Y, tapering, with suckers on the inner (-Z) side of the curl.
MeshPtr TentacleSegment(int index) {
  float r = kTentacleRadius[index], next = kTentacleRadius[index + 1], l = kTentacleLength[index];
  MeshBuilder b;
  // The blend stops at 3/4 for the last segment; the cone on its tip has the full light colour.
  b.SetColor(engine::Lerp(Hex(0x7b2cbf), Hex(0xc77dff), static_cast<float>(index) / kTentacleSegments));
  b.SetTransform(At({0, l * 0.5f, 0}, {0, 0, 0}, {1, 1, 1}));
  // One capsule of the mean radius, lengthened by that radius so its ends reach into the
  // neighbours and hide the bent joints. Segment 0 has radius 0.0975 and length 0.4375 for a joint
  // distance of 0.34.
  b.Capsule((r + next) * 0.5f, l + (r + next) * 0.5f, 7, 1);
  b.SetColor(Hex(0xffc8dd));
  for (int i = 0; i < 2; ++i) {
    // Suckers sit at 30% and 70% of the length. Their size and distance from the axis follow the
    // radius interpolated there, about 0.1025 for the first one on segment 0.
    float y = l * (0.3f + 0.4f * static_cast<float>(i)), rr = r + (next - r) * (y / l);
    b.SetTransform(At({0, y, -rr * 0.8f}, {90, 0, 0}));
    b.Cylinder(rr * 0.42f, 0.04f, 5);
  }
  if (index == kTentacleSegments - 1) {
    b.SetColor(Hex(0xc77dff));
    b.SetTransform(At({0, l + 0.05f, 0}, {0, 0, 0}));
    b.Cone(next * 1.5f, 0.14f, 6);
  }
  return b.Build("tentacle_" + std::to_string(index + 1));
}

// One long ice shard: two four-sided cones base to base.
MeshPtr IceShardMesh() {
  MeshBuilder b;
  b.SetColor(Hex(0xcaf0f8));
  // Spans 0.2 to 0.7, and the flipped cone below spans 0 to 0.2, so they meet at their wide ends
  // and the shard's lower tip is the origin it is scaled and tilted about.
  b.SetTransform(At({0, 0.45f, 0}));
  b.Cone(0.22f, 0.5f, 4);
  b.SetColor(Hex(0x90e0ef));
  b.SetTransform(At({0, 0.1f, 0}, {180, 0, 0}));
  b.Cone(0.22f, 0.2f, 4);
  return b.Build("ice_shard");
}

MeshPtr LavaDropMesh() {
  MeshBuilder b;
  b.SetColor(Hex(0xff7b00));
  b.Sphere(0.22f, 8, 4);
  b.SetColor(Hex(0xffbe0b));
  b.SetTransform(At({0, 0, -0.28f}, {-90, 0, 0}));
  b.Cone(0.2f, 0.45f, 8);
  b.SetColor(Hex(0xfff3b0));
  b.SetTransform(At({0, 0.04f, 0.12f}));
  b.Sphere(0.1f, 6, 3);
  return b.Build("lava_drop");
}

// The part must have a MeshRenderer. Only that part's material is changed, not the shared mesh.
void Glow(engine::GameObject* part, float emission, Color color) {
  auto& m = part->GetComponent<engine::MeshRenderer>()->material;
  m.emission = emission;
  m.emissionColor = color;
}
}  // namespace

void BuildCage(engine::GameObject& root) {
  static const MeshPtr base = CageBaseMesh(), roof = CageRoofMesh(), bar = CageBarMesh(), help = HelpBubbleMesh(),
                       plaque = PlaqueMesh();
  engine::GameObject* b = art::AddPart(root, "Base", base);
  b->GetComponent<engine::MeshRenderer>()->castShadow = true;
  b->GetComponent<engine::MeshRenderer>()->shadowRadius = 1.0f;
  art::AddPart(root, "Roof", roof, {0, kCageHeight, 0});
  for (int i = 0; i < kCageBars; ++i) {
    float a = static_cast<float>(i) * 360.0f / kCageBars;
    float rad = a * engine::math::Deg2Rad;
    // The bar mesh stands on the axis, so the offset alone puts it on the circle. Bar1 is at +Z
    // and Bar3, at 90 degrees, at +X.
    art::AddPart(root, "Bar" + std::to_string(i + 1), bar, {std::sin(rad) * kCageRadius, 0, std::cos(rad) * kCageRadius});
  }
  art::AddNode(root, "holder", {0, 0.18f, 0});
  // The mark is modelled on the -Z side; the half turn brings it round to +Z.
  art::AddPart(root, "emojiHelp", help, {0.55f, kCageHeight + 0.9f, 0}, {0, 180, 0});
  engine::GameObject* level = art::AddPart(root, "levelUnlock", plaque, {0, kCageHeight + 0.75f, 0});
  // Just in front of the plaque, so the label never fights it for depth.
  engine::GameObject* text = art::AddNode(*level, "unlockLevelText", {0, 0, -0.06f});
  auto* t = text->AddComponent<engine::TextMesh>();
  t->text = "lv.";
  t->fontSize = 0.2f;
  t->color = Hex(0xffd166);
}

void BuildCoin(engine::GameObject& root) {
  static const MeshPtr coin = CoinMesh();
  engine::GameObject* c = art::AddPart(root, "model", coin);
  Glow(c, 0.15f, Hex(0xffd166));
  c->GetComponent<engine::MeshRenderer>()->castShadow = true;
  c->GetComponent<engine::MeshRenderer>()->shadowRadius = 0.3f;
}

void BuildBulletModel(engine::GameObject& root) {
  static const MeshPtr bullet = BulletMesh();
  engine::GameObject* m = art::AddPart(root, "model", bullet);
  m->GetComponent<engine::MeshRenderer>()->material.unlit = true;
  AddEffect(root, "muzzleFx", MuzzleEffect);
  AddEffect(root, "impactFx", ImpactEffect);
}

void BuildMissileModel(engine::GameObject& root) {
  static const MeshPtr missile = MissileMesh();
  art::AddPart(root, "model", missile);
  AddEffect(root, "trail", SmokeTrailEffect, {0, 0, -0.45f});
  AddEffect(root, "muzzleFx", MuzzleEffect);
  AddEffect(root, "impactFx", ImpactEffect);
}

void BuildTentacle(engine::GameObject& root) {
  // The entries are listed by hand: raising kTentacleSegments needs another one here, as well as
  // more radii, lengths and bends, or the added ones are left at their defaults.
  static const std::array<MeshPtr, kTentacleSegments> segments = {TentacleSegment(0), TentacleSegment(1), TentacleSegment(2),
                                                                  TentacleSegment(3)};
  engine::GameObject* parent = &root;
  float y = 0;
  for (int i = 0; i < kTentacleSegments; ++i) {
    // Each part becomes the parent of the next, so a bend carries everything above it along. The
    // offset is the length of the segment below, 0 for the first, which puts every joint at its
    // parent's end.
    parent = art::AddPart(*parent, "Seg" + std::to_string(i + 1), segments[static_cast<size_t>(i)], {0, y, 0},
                          {kTentacleBend[i], 0, 0});
    y = kTentacleLength[i];
  }
}

void BuildIceCrystal(engine::GameObject& root) {
  static const MeshPtr shard = IceShardMesh();
  engine::GameObject* ice = art::AddNode(root, "iceModel");
  struct Piece {
    Vec3 at, euler, scale;
  };
  // Position, turn and scale of each shard. The tall one stands upright in the middle, 0.7 * 3.4 =
  // 2.38 high; the others are shorter and lean outwards, away from it.
  const Piece pieces[] = {
      {{0, 0, 0}, {0, 0, 0}, {1.6f, 3.4f, 1.6f}},          {{0.45f, 0, 0.2f}, {0, 30, -22}, {1.1f, 2.4f, 1.1f}},
      {{-0.45f, 0, 0.15f}, {0, 10, 24}, {1.2f, 2.6f, 1.2f}}, {{0.1f, 0, -0.45f}, {-25, 45, 0}, {1.0f, 2.0f, 1.0f}},
      {{0.15f, 0, 0.5f}, {24, 15, 0}, {0.9f, 1.8f, 0.9f}},   {{-0.35f, 0, -0.35f}, {-18, 0, 20}, {0.8f, 1.6f, 0.8f}},
      {{0.5f, 0, -0.3f}, {-10, 0, -30}, {0.7f, 1.3f, 0.7f}},
  };
  int n = 0;
  for (const Piece& p : pieces) {
    engine::GameObject* g = art::AddPart(*ice, "Ice" + std::to_string(++n), shard, p.at, p.euler, p.scale);
    auto& m = g->GetComponent<engine::MeshRenderer>()->material;
    m.transparent = true;
    m.color = {0.85f, 0.97f, 1.0f, 0.72f};
    m.emission = 0.2f;
    m.emissionColor = Hex(0xcaf0f8);
  }
  // A sibling of iceModel, so the shards can be hidden while the burst still plays.
  AddEffect(root, "breakFx", IceBreakEffect, {0, 0.9f, 0});
}

void BuildLavaDrop(engine::GameObject& root) {
  static const MeshPtr drop = LavaDropMesh();
  engine::GameObject* m = art::AddPart(root, "model", drop);
  m->GetComponent<engine::MeshRenderer>()->material.unlit = true;
  AddEffect(root, "trail", EmberTrailEffect, {0, 0, -0.4f});
  AddEffect(root, "impactFx", LavaImpactEffect);
}

}  // namespace content
