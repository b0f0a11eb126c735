/*
 * Models the merge machine from simple solids and assembles it under a root object. Each mesh
 * function fills a MeshBuilder whose colour and transform stay in force until set again, so a
 * shape takes whatever was set last before it. BuildMergeMachine holds the finished meshes in
 * function statics, then adds the body, the glass, the turntable with its three slots, and the
 * effects. Base and glass are modelled in the root's space, while the turntable and pads are
 * modelled round their own origins and placed afterwards, so the shared position constants are
 * what keep them lined up.
 */
#include "game/content/ArtMergeMachine.h"

#include "game/content/ArtEffects.h"
#include "game/content/ArtKit.h"

#include <string>

namespace content {
namespace {
using art::At;
using art::Hex;
using engine::Color;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::Vec3;

constexpr float kTankX = 3.1f;
constexpr float kTurntableY = 0.95f;

struct MachineColours {
  Color body, rim, dark, accent, metal, liquidL, liquidR;
};
// The values follow the field order of MachineColours, so reordering the fields would swap colours
// without an error. A style other than Heroes gets the animal palette.
MachineColours ColoursOf(MergeMachineStyle style) {
  if (style == MergeMachineStyle::Heroes)
    return {Hex(0x7b2cbf), Hex(0xffc93c), Hex(0x4a1a7a), Hex(0x4cc9f0), Hex(0xf1e9ff), Hex(0xff5d8f), Hex(0xffd166)};
  return {Hex(0x2ec4b6), Hex(0xffd166), Hex(0x1a7f76), Hex(0xff7aa2), Hex(0xdfe7fd), Hex(0xb388eb), Hex(0x72efdd)};
}

MeshPtr BaseMesh(MergeMachineStyle style) {
  MachineColours c = ColoursOf(style);
  Color body = c.body, rim = c.rim, dark = c.dark, pink = c.accent, metal = c.metal;
  MeshBuilder b;
  // Pedestal: a fat round tub with a yellow lip and a darker foot.
  b.SetColor(dark);
  b.SetTransform(At({0, 0.12f, 0}));
  b.Cylinder(2.55f, 0.24f, 16);
  b.SetColor(body);
  b.SetTransform(At({0, 0.55f, 0}));
  b.Cylinder(2.7f, 0.7f, 16);
  b.SetColor(rim);
  b.SetTransform(At({0, 0.9f, 0}, {0, 0, 0}, {1, 0.8f, 1}));
  b.Ring(2.62f, 0.13f, 16, 3);
  // Polka dots round the tub.
  b.SetColor(Hex(0x9bf6ff));
  for (int i = 0; i < 5; ++i) {
    // Angles run from -60 to 60 degrees, and the negated cosine puts them on the -Z side: i = 0
    // lands at x -2.32, z -1.34. Odd dots sit at height 0.67, even ones at 0.45.
    float a = (static_cast<float>(i) - 2.0f) * 30.0f;
    float rad = a * engine::math::Deg2Rad;
    b.SetTransform(At({std::sin(rad) * 2.68f, 0.55f + (i % 2 ? 0.12f : -0.1f), -std::cos(rad) * 2.68f}, {0, 0, 0}, {1, 1, 0.5f}));
    b.Sphere(0.15f, 5, 3);
  }
  // Control panel on the front with three lamps.
  b.SetColor(pink);
  b.SetTransform(At({0, 0.5f, -2.75f}, {-10, 0, 0}));
  b.Box({1.6f, 0.55f, 0.3f});
  const Color lamps[3] = {Hex(0xff595e), Hex(0xffca3a), Hex(0x8ac926)};
  for (int i = 0; i < 3; ++i) {
    b.SetColor(lamps[i]);
    b.SetTransform(At({-0.5f + 0.5f * static_cast<float>(i), 0.52f, -2.92f}));
    b.Sphere(0.11f, 6, 3);
  }
  // Side tanks: metal caps top and bottom, the glass is separate.
  for (float side : {-1.0f, 1.0f}) {
    b.SetColor(metal);
    b.SetTransform(At({side * kTankX, 0.2f, 0.3f}));
    b.Cylinder(0.62f, 0.4f, 8);
    b.SetTransform(At({side * kTankX, 2.9f, 0.3f}));
    b.Cylinder(0.62f, 0.25f, 8);
    b.SetColor(pink);
    b.SetTransform(At({side * kTankX, 3.1f, 0.3f}));
    b.Sphere(0.3f, 6, 3);
    // Liquid inside the tank, with a few bubbles caught in it.
    b.SetColor(side < 0 ? c.liquidL : c.liquidR);
    b.SetTransform(At({side * kTankX, 1.15f, 0.3f}));
    b.Cylinder(0.46f, 1.5f, 8);
    b.SetColor(Color::White());
    for (int i = 0; i < 4; ++i) {
      float a = static_cast<float>(i) * 2.1f + (side < 0 ? 0.0f : 1.0f);
      // The liquid is opaque, so a bubble shows only where it breaks the surface. The extra -0.2
      // pushes them to the front: on the left, i = 2 has its centre about 0.44 in front of the
      // axis and 0.14 to the side, just past the liquid's radius of 0.46.
      b.SetTransform(At({side * kTankX + std::cos(a) * 0.28f, 0.7f + 0.42f * static_cast<float>(i), 0.3f + std::sin(a) * 0.28f - 0.2f}));
      b.Sphere(0.07f + 0.025f * static_cast<float>(i % 2), 4, 2);
    }
    // Pipe from the tank to the funnel.
    b.SetColor(metal);
    // The quarter turn about Z lays the cylinder along X, from 1.1 to 3.1, so its outer end meets
    // the tank's axis.
    b.SetTransform(At({side * 2.1f, 3.05f, 0.9f}, {0, 0, 90}));
    b.Cylinder(0.1f, 2.0f, 6);
  }
  // The funnel behind the turntable, where the animals' essence pours in.
  b.SetColor(rim);
  // Turned upside down to put the wide end on top: it spans heights 3.05 to 4.15, where the ring
  // below closes the edge.
  b.SetTransform(At({0, 3.6f, 1.3f}, {180, 0, 0}));
  b.Cone(1.0f, 1.1f, 10);
  b.SetColor(Hex(0xff9f1c));
  b.SetTransform(At({0, 4.15f, 1.3f}));
  b.Ring(1.0f, 0.1f, 10, 3);
  b.SetColor(metal);
  b.SetTransform(At({0, 2.35f, 1.3f}));
  b.Cylinder(0.16f, 1.6f, 6);
  b.SetColor(pink);
  b.SetTransform(At({0, 1.45f, 1.3f}));
  b.Sphere(0.28f, 8, 3);
  return b.Build(style == MergeMachineStyle::Heroes ? "merge_machine_base_heroes" : "merge_machine_base");
}

MeshPtr GlassMesh() {
  MeshBuilder b;
  b.SetColor(Color::White());
  for (float side : {-1.0f, 1.0f}) {
    b.SetTransform(At({side * kTankX, 1.55f, 0.3f}));
    b.Cylinder(0.55f, 2.4f, 8);
  }
  // Shares a mesh with the tank walls because they take the same see-through material.
  b.SetTransform(At({0, kTurntableY + 0.2f, 0}));
  b.Cylinder(2.45f, 0.35f, 16);
  return b.Build("merge_machine_glass");
}

MeshPtr TurntableMesh() {
  MeshBuilder b;
  b.SetColor(Hex(0xfdf0d5));
  b.Cylinder(2.35f, 0.14f, 16);
  // Swirl stripes, so the spin reads.
  const Color stripes[2] = {Hex(0xff7aa2), Hex(0x48cae4)};
  for (int i = 0; i < 6; ++i) {
    float yaw = static_cast<float>(i) * 60.0f;
    b.SetColor(stripes[i % 2]);
    // The right-hand transform applies first: it shifts the stripe off centre and skews it by 20
    // degrees, then the yaw swings it round the hub.
    b.SetTransform(At({0, 0.075f, 0}, {0, yaw, 0}) * At({1.3f, 0, 0.25f}, {0, 20, 0}));
    b.Box({1.7f, 0.02f, 0.3f});
  }
  b.SetColor(Hex(0xffd166));
  b.SetTransform(At({0, 0.08f, 0}));
  b.Cylinder(0.32f, 0.08f, 10);
  return b.Build("merge_machine_turntable");
}

MeshPtr PadMesh() {
  MeshBuilder b;
  b.SetColor(Hex(0xffffff));
  // Half the thickness down, so the pad's top is at local height 0 and the slot heights can be
  // reckoned from it.
  b.SetTransform(At({0, -0.08f, 0}));
  b.Cylinder(0.62f, 0.16f, 12);
  b.SetColor(Hex(0x48cae4));
  b.SetTransform(At({0, 0.005f, 0}));
  b.Cylinder(0.44f, 0.02f, 10);
  return b.Build("merge_machine_pad");
}
}  // namespace

void BuildMergeMachine(engine::GameObject& root, MergeMachineStyle style) {
  // Built on the first call and shared by later machines; both bases are made whichever style is
  // asked for.
  static const MeshPtr animals = BaseMesh(MergeMachineStyle::Animals), heroes = BaseMesh(MergeMachineStyle::Heroes);
  static const MeshPtr glass = GlassMesh(), turntable = TurntableMesh(), pad = PadMesh();
  engine::GameObject* b = art::AddPart(root, "Base", style == MergeMachineStyle::Heroes ? heroes : animals);
  auto* shadow = b->GetComponent<engine::MeshRenderer>();
  shadow->castShadow = true;
  shadow->shadowRadius = 3.0f;
  engine::GameObject* g = art::AddPart(root, "Glass", glass);
  auto& glassLook = g->GetComponent<engine::MeshRenderer>()->material;
  glassLook.transparent = true;
  glassLook.color = {0.75f, 0.95f, 1.0f, 0.28f};

  engine::GameObject* centre = art::AddPart(root, "mergeCenterPoint", turntable, {0, kTurntableY, 0}, {0, 90, 0});
  for (int i = 0; i < 3; ++i) {
    float z = (static_cast<float>(i) - 1.0f) * kMergeSlotSpacing;
    // Local height is 1.2 - 0.95 + 1 = 1.25, or 2.2 above the root; the pad, 1 lower, then has its
    // top at kMergePadTop.
    engine::GameObject* slot = art::AddNode(*centre, "Slot" + std::to_string(i + 1), {0, kMergePadTop - kTurntableY + 1.0f, z});
    art::AddPart(*slot, "Pad", pad, {0, -1.0f, 0});
    AddEffect(*slot, "placeFx", PlaceEffect, {0, -0.9f, 0});
  }
  // These hang on the root, not on the turntable, so its spin does not carry them round.
  AddEffect(root, "mergingFx", MergingEffect, {0, kMergePadTop, 0});
  AddEffect(root, "spawnHeroFx", SpawnHeroEffect, {0, kMergePadTop + 0.5f, 0});
  AddEffect(root, "sparkFx", SparkEffect, {0, kMergePadTop + 0.8f, 0});
  for (float side : {-1.0f, 1.0f}) {
    engine::ParticleEffect* fx = AddEffect(root, side < 0 ? "Bubbles1" : "Bubbles2", BubbleEffect, {side * kTankX, 0.5f, 0.3f});
    fx->settings.lifetime = 2.0f;  // they pop at the top of the tank
  }
}

}  // namespace content
