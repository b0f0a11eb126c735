/*
 * Models eight low-poly enemies out of primitive shapes and measures them. Each builder function
 * fills one EnemyRig with finished meshes, joint offsets and a shadow radius. RigOf picks the
 * builder the first time a type is asked for, works out height and radius from the vertices, and
 * keeps the rig in a cache for later calls. BuildEnemyModel hangs the cached meshes under a root
 * object, and the two size queries read the same rig. Colour and transform are state held by the
 * MeshBuilder, so the order of calls inside a builder matters: a shape takes whatever was set last
 * before it.
 */
#include "game/content/ArtEnemies.h"

#include "game/content/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace content {
namespace {
using art::At;
using art::Hex;
using engine::Color;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::Vec3;
using game::EnemyType;

// The meshes of one enemy and where its parts sit on the root. Hand and leg meshes are the right ones;
// the left copies are mirrored by their scale.
struct EnemyRig {
  // A null head means the type has no separate head part; RigOf and BuildEnemyModel both test for
  // that. The other three are used without a test, so each builder has to fill them.
  MeshPtr body, head, hand, leg;
  // Offsets from the root, whose y = 0 is the ground. They are also the pivots: hand and leg
  // meshes are modelled with their shoulder or hip at the mesh's own origin. Hand and leg offsets
  // are for the right side, so their x is positive.
  Vec3 headAt{0}, handAt{0}, legAt{0};
  float height = 0;  // worked out from the meshes
  float radius = 0;  // likewise
  // Blob shadow radius, handed to the body's renderer. It is chosen by hand for each type and does
  // not follow from the measured radius.
  float shadow = 0.6f;
};

// A spiky gold crown with a red gem, its base ring at y = 0.
void Crown(MeshBuilder& b, float radius) {
  b.SetColor(Hex(0xffc93c));
  b.SetTransform(At({0, 0, 0}, {0, 0, 0}, {1, 1.4f, 1}));
  b.Ring(radius, radius * 0.16f, 8, 3);
  // Five spikes stand 72 degrees apart on the ring's own circle. The first, at angle 0, is at +Z,
  // directly behind the gem, so the crown has a clear front.
  for (int i = 0; i < 5; ++i) {
    float a = static_cast<float>(i) * 72.0f * engine::math::Deg2Rad;
    b.SetTransform(At({std::sin(a) * radius, radius * 0.62f, std::cos(a) * radius}, {0, 0, 0}, {1, 1, 1}));
    b.Cone(radius * 0.26f, radius * 1.3f, 3);
  }
  b.SetColor(Hex(0xe63946));
  // At 1.08 times the radius the gem's centre lies just outside the ring's centre line, so it
  // bulges from the band at the front.
  b.SetTransform(At({0, radius * 0.1f, radius * 1.08f}, {0, 0, 0}, {1, 1.2f, 0.6f}));
  b.Sphere(radius * 0.2f, 4, 2);
}

// A round fist on a short arm reaching out along +X from the shoulder.
MeshPtr ArmMesh(const std::string& name, Color arm, Color fist, float length, float thickness, float fistSize) {
  MeshBuilder b;
  b.SetColor(arm);
  // The turn of 62 degrees about Z swings the upright capsule so that its lower end points
  // outwards and down, towards the fist. The origin stays at the shoulder, so rotating the part
  // swings the whole arm.
  b.SetTransform(At({length * 0.45f, -length * 0.25f, 0}, {0, 0, 62}));
  b.Capsule(thickness, length, 5, 1);
  b.SetColor(fist);
  // Keep these factors in step with the capsule above, or the fist parts from the arm. For a
  // length of 0.45 the fist's centre lands at about x = 0.38, y = -0.23.
  b.SetTransform(At({length * 0.85f, -length * 0.5f, 0.04f}, {0, 0, 0}, {1, 0.9f, 1}));
  b.Sphere(fistSize, 5, 3);
  return b.Build(name);
}

// A stubby leg hanging from the hip with a rounded foot pointing +Z.
MeshPtr LegMesh(const std::string& name, Color leg, Color foot, float length, float thickness) {
  MeshBuilder b;
  b.SetColor(leg);
  b.SetTransform(At({0, -length * 0.45f, 0}));
  b.Capsule(thickness, length * 0.9f, 5, 1);
  b.SetColor(foot);
  // The foot's flattened half height is 1.2 * 0.6 = 0.72 thicknesses, so its sole ends about 0.17
  // thicknesses below -length. A rig therefore stands on the ground when legAt.y is close to the
  // length given here: the trash bag has 0.3 for both, and its sole comes out about 0.02 under y =
  // 0.
  b.SetTransform(At({0, -length + thickness * 0.55f, thickness * 0.45f}, {0, 0, 0}, {1.1f, 0.6f, 1.5f}));
  b.Sphere(thickness * 1.2f, 5, 2);
  return b.Build(name);
}

// Enemy01: a torn trash bag brute, knotted on top, all fists.
EnemyRig TrashBag() {
  EnemyRig r;
  Color bag = Hex(0x2f3e46), sheen = Hex(0x52796f), tie = Hex(0xf4a261);
  MeshBuilder b;
  b.SetColor(bag);
  b.SetTransform(At({0, 0.78f, 0}, {0, 0, 0}, {1.15f, 1.05f, 1.0f}));
  b.Sphere(0.55f, 9, 5);
  b.SetColor(sheen);
  b.SetTransform(At({-0.22f, 1.0f, 0.32f}, {0, -25, 20}, {0.5f, 0.9f, 0.25f}));
  b.Sphere(0.25f, 6, 3);
  b.SetColor(bag);
  b.SetTransform(At({0, 1.38f, 0}));
  b.Cone(0.2f, 0.3f, 6);
  b.SetColor(tie);
  b.SetTransform(At({0, 1.5f, 0}, {0, 0, 0}, {1, 0.5f, 1}));
  b.Ring(0.09f, 0.04f, 6, 3);
  for (float side : {-1.0f, 1.0f}) {
    // The tilt takes its sign from the side, so both ends of the knot lean outwards from the tie.
    b.SetTransform(At({side * 0.13f, 1.6f, 0}, {0, 0, -side * 50}, {0.6f, 1, 0.4f}));
    b.Cone(0.1f, 0.3f, 4);
  }
  // A rip with a peeking banana peel.
  b.SetColor(Hex(0xffd166));
  b.SetTransform(At({0.35f, 0.55f, 0.45f}, {0, 30, -30}, {0.4f, 1, 0.3f}));
  b.Cone(0.12f, 0.28f, 4);
  // Eyes and Mouth set their own colours and transforms on the builder, so a shape added after
  // them has to set both again.
  art::Eyes(b, {0, 0.98f, 0.5f}, 0.18f, 0.12f, true, Hex(0xffd60a));
  art::Mouth(b, {0, 0.68f, 0.52f}, 0.36f, 4);
  r.body = b.Build("enemy01_body");
  r.hand = ArmMesh("enemy01_hand", bag, Hex(0x354f52), 0.45f, 0.1f, 0.19f);
  r.leg = LegMesh("enemy01_leg", bag, Hex(0x1b262c), 0.3f, 0.12f);
  // The bag is 0.55 * 1.15 = 0.63 wide from its middle, so a shoulder at 0.52 starts inside it and
  // the joint stays hidden when the arm swings.
  r.handAt = {0.52f, 0.92f, 0.05f};
  r.legAt = {0.24f, 0.3f, 0};
  r.shadow = 0.7f;
  return r;
}

// Enemy02: a plastic bottle gunner with a bottle-cap hat and a squirt nozzle on each hand.
EnemyRig Bottle() {
  EnemyRig r;
  Color plastic = Hex(0x8fd3ff), label = Hex(0x43aa8b), cap = Hex(0xef476f);
  MeshBuilder b;
  b.SetColor(plastic);
  // The bottle is a stack of overlapping pieces, which leaves no gap at the seams. The barrel
  // spans y = 0.32 to 1.12, the shoulder cone starts at 1.10, the neck at 1.36 and the cap at
  // 1.50. Moving one piece means checking its neighbours.
  b.SetTransform(At({0, 0.72f, 0}));
  b.Cylinder(0.34f, 0.8f, 10);
  b.SetTransform(At({0, 1.26f, 0}));
  b.Cone(0.34f, 0.32f, 10);
  b.SetColor(Hex(0xc9ecff));
  b.SetTransform(At({0, 1.44f, 0}));
  b.Cylinder(0.13f, 0.16f, 8);
  b.SetColor(cap);
  b.SetTransform(At({0, 1.56f, 0}));
  b.Cylinder(0.16f, 0.12f, 8);
  b.SetColor(label);
  b.SetTransform(At({0, 0.8f, 0}));
  // The label's radius is 0.015 larger than the barrel's. With equal radii the two surfaces would
  // coincide and flicker against each other.
  b.Cylinder(0.355f, 0.36f, 10);
  b.SetColor(Hex(0xd6f5ff));
  b.SetTransform(At({-0.16f, 0.6f, 0.3f}, {0, 0, 0}, {0.3f, 1, 0.3f}));
  b.Sphere(0.12f, 4, 3);
  art::Eyes(b, {0, 0.86f, 0.33f}, 0.14f, 0.1f, true);
  art::Mouth(b, {0, 1.12f, 0.26f}, 0.2f, 2);
  r.body = b.Build("enemy02_body");
  {
    MeshBuilder h;
    h.SetColor(plastic);
    h.SetTransform(At({0.16f, -0.08f, 0}, {0, 0, 65}));
    h.Capsule(0.07f, 0.34f, 5, 1);
    h.SetColor(cap);
    // A quarter turn about X lays the nozzle along Z, so it points the way the enemy faces. The
    // dark tip below sits further forward and is thinner, and so reads as the opening.
    h.SetTransform(At({0.3f, -0.16f, 0.12f}, {90, 0, 0}));
    h.Cylinder(0.08f, 0.3f, 6);
    h.SetColor(Hex(0x073b4c));
    h.SetTransform(At({0.3f, -0.16f, 0.28f}, {90, 0, 0}));
    h.Cylinder(0.045f, 0.06f, 6);
    r.hand = h.Build("enemy02_hand");
  }
  r.leg = LegMesh("enemy02_leg", Hex(0x5ab4e5), cap, 0.34f, 0.08f);
  r.handAt = {0.34f, 0.9f, 0};
  r.legAt = {0.16f, 0.34f, 0};
  r.shadow = 0.5f;
  return r;
}

// Enemy03: a rusty tin-can robot with one big eye and a launcher tube on its head.
EnemyRig TinCan() {
  EnemyRig r;
  Color tin = Hex(0xb7b7a4), rust = Hex(0xbc6c25), band = Hex(0x7209b7);
  MeshBuilder b;
  b.SetColor(tin);
  b.SetTransform(At({0, 0.8f, 0}));
  b.Cylinder(0.4f, 0.9f, 10);
  b.SetColor(band);
  b.SetTransform(At({0, 0.8f, 0}));
  b.Cylinder(0.415f, 0.34f, 10);
  b.SetColor(Hex(0x8d99ae));
  // Radii step outwards from can (0.4) to band (0.415) to rims (0.425), which keeps each layer
  // visible over the one beneath.
  for (float y : {0.38f, 1.22f}) {
    b.SetTransform(At({0, y, 0}));
    b.Cylinder(0.425f, 0.06f, 10);
  }
  b.SetColor(rust);
  b.SetTransform(At({0.3f, 1.05f, 0.28f}, {0, 0, 0}, {1, 0.6f, 0.4f}));
  b.Sphere(0.1f, 5, 3);
  b.SetTransform(At({-0.28f, 0.5f, 0.3f}, {0, 0, 0}, {1, 0.6f, 0.4f}));
  b.Sphere(0.12f, 5, 3);
  // One big angry eye.
  b.SetColor(Color::White());
  // The eye is built in layers, each one smaller and set further forward. The white ends at z =
  // 0.38 + 0.17 * 0.5 = 0.465 and the iris at 0.46 + 0.08 * 0.4 = 0.492, so the iris shows
  // through. Changing a size or a depth needs the same sum again.
  b.SetTransform(At({0, 0.86f, 0.38f}, {0, 0, 0}, {1, 1, 0.5f}));
  b.Sphere(0.17f, 7, 3);
  b.SetColor(Hex(0xff006e));
  b.SetTransform(At({0, 0.85f, 0.46f}, {0, 0, 0}, {1, 1, 0.4f}));
  b.Sphere(0.08f, 6, 3);
  b.SetColor(Hex(0x1b1b2f));
  b.SetTransform(At({0, 1.05f, 0.42f}, {0, 0, 0}));
  b.Box({0.42f, 0.07f, 0.08f});
  art::Mouth(b, {0, 0.56f, 0.4f}, 0.24f, 3);
  r.body = b.Build("enemy03_body");
  {
    MeshBuilder h;
    h.SetColor(Hex(0x8d99ae));
    h.SetTransform(At({0, 0.04f, 0}));
    h.Cylinder(0.22f, 0.08f, 6);
    h.SetColor(band);
    h.SetTransform(At({0, 0.2f, 0.05f}, {-35, 0, 0}));
    h.Cylinder(0.11f, 0.42f, 6);
    h.SetColor(Hex(0xffbe0b));
    h.SetTransform(At({0, 0.37f, 0.17f}, {-35, 0, 0}));
    h.Cone(0.09f, 0.14f, 6);
    r.head = h.Build("enemy03_head");
  }
  {
    MeshBuilder h;
    h.SetColor(tin);
    h.SetTransform(At({0.14f, -0.06f, 0}, {0, 0, 70}));
    h.Cylinder(0.05f, 0.3f, 5);
    h.SetColor(rust);
    // Two cones at 65 and 115 degrees about X point forwards, one angled up and one down, and make
    // an open pincer.
    for (float tilt : {-25.0f, 25.0f}) {
      h.SetTransform(At({0.3f, -0.12f, 0.08f}, {90 + tilt, 0, 0}, {1, 1, 0.7f}));
      h.Cone(0.07f, 0.2f, 5);
    }
    r.hand = h.Build("enemy03_hand");
  }
  {
    MeshBuilder l;
    l.SetColor(Hex(0x6c757d));
    l.SetTransform(At({0, -0.12f, 0}));
    l.Cylinder(0.05f, 0.24f, 5);
    l.SetColor(tin);
    l.SetTransform(At({0, -0.3f, 0.05f}, {0, 0, 0}, {1.2f, 0.45f, 1.6f}));
    l.Cylinder(0.1f, 0.12f, 5);
    r.leg = l.Build("enemy03_leg");
  }
  // The can's top is at 0.8 + 0.45 = 1.25, so the head part rests exactly on it.
  r.headAt = {0, 1.25f, 0};
  r.handAt = {0.4f, 0.86f, 0};
  r.legAt = {0.18f, 0.35f, 0};
  r.shadow = 0.55f;
  return r;
}

// Enemy04: an old tyre rolling in upright, its face on the hub.
EnemyRig Tyre() {
  EnemyRig r;
  Color rubber = Hex(0x2b2d42), hub = Hex(0xadb5bd), tread = Hex(0x3d405b);
  MeshBuilder b;
  b.SetColor(rubber);
  // Scale acts before rotation, so the 1.3 stretches the ring along its own axis, which the
  // quarter turn then lays along Z. The tyre gets thicker from front to back, not taller. Its
  // outer radius is 0.48 + 0.22 = 0.70, the distance at which the tread blocks below are placed.
  b.SetTransform(At({0, 0.85f, 0}, {90, 0, 0}, {1, 1.3f, 1}));
  b.Ring(0.48f, 0.22f, 12, 4);
  b.SetColor(tread);
  for (int i = 0; i < 6; ++i) {
    float a = static_cast<float>(i) * 60.0f;
    float rad = a * engine::math::Deg2Rad;
    // Turning by -a makes each block's thin side face away from the hub. For i = 1 the angle is 60
    // degrees and the block sits at about x = 0.61, y = 1.20.
    b.SetTransform(At({std::sin(rad) * 0.7f, 0.85f + std::cos(rad) * 0.7f, 0}, {0, 0, -a}, {1, 1, 1}));
    b.Box({0.14f, 0.06f, 0.5f});
  }
  b.SetColor(hub);
  b.SetTransform(At({0, 0.85f, 0}, {90, 0, 0}));
  b.Cylinder(0.34f, 0.3f, 8);
  art::Eyes(b, {0, 0.95f, 0.17f}, 0.12f, 0.09f, true, Hex(0xd00000));
  art::Mouth(b, {0, 0.72f, 0.16f}, 0.24f, 3);
  r.body = b.Build("enemy04_body");
  r.hand = ArmMesh("enemy04_hand", rubber, hub, 0.36f, 0.08f, 0.15f);
  r.leg = LegMesh("enemy04_leg", rubber, tread, 0.22f, 0.1f);
  r.handAt = {0.55f, 0.8f, 0};
  r.legAt = {0.2f, 0.2f, 0};
  r.shadow = 0.6f;
  return r;
}

// Enemy05: a blob of oil sludge with a rainbow sheen, one big eye and dripping arms.
EnemyRig Sludge() {
  EnemyRig r;
  Color goo = Hex(0x3c1642), sheen1 = Hex(0x06d6a0), sheen2 = Hex(0xff5d8f);
  MeshBuilder b;
  b.SetColor(goo);
  b.SetTransform(At({0, 0.62f, 0}, {0, 0, 0}, {1.2f, 1.0f, 1.1f}));
  b.Sphere(0.55f, 9, 5);
  // This wide flattened sphere is the skirt of the blob; it spans y = 0 to 0.4 and hides where the
  // body meets the floor.
  b.SetTransform(At({0, 0.2f, 0}, {0, 0, 0}, {1.5f, 0.4f, 1.4f}));
  b.Sphere(0.5f, 9, 3);
  b.SetTransform(At({0.12f, 1.2f, -0.05f}, {0, 0, -15}));
  b.Cone(0.18f, 0.3f, 6);
  b.SetColor(sheen1);
  b.SetTransform(At({-0.32f, 0.9f, 0.36f}, {0, -35, 25}, {0.6f, 0.25f, 0.2f}));
  b.Sphere(0.25f, 6, 3);
  b.SetColor(sheen2);
  b.SetTransform(At({0.36f, 0.5f, 0.4f}, {0, 35, -20}, {0.5f, 0.2f, 0.2f}));
  b.Sphere(0.25f, 6, 3);
  b.SetColor(Color::White());
  b.SetTransform(At({0, 0.82f, 0.5f}, {0, 0, 0}, {1, 1, 0.5f}));
  b.Sphere(0.2f, 8, 4);
  b.SetColor(Hex(0xffbe0b));
  b.SetTransform(At({0, 0.8f, 0.58f}, {0, 0, 0}, {1, 1, 0.4f}));
  b.Sphere(0.1f, 6, 3);
  b.SetColor(Hex(0x10002b));
  // Squeezing x to 0.4 turns the pupil into an upright slit. The brow that follows keeps the same
  // dark colour.
  b.SetTransform(At({0, 0.79f, 0.62f}, {0, 0, 0}, {0.4f, 1, 0.4f}));
  b.Sphere(0.07f, 4, 2);
  b.SetTransform(At({0, 1.04f, 0.52f}, {0, 0, 0}));
  b.Box({0.46f, 0.08f, 0.1f});
  art::Mouth(b, {0, 0.5f, 0.58f}, 0.32f, 4);
  r.body = b.Build("enemy05_body");
  {
    MeshBuilder h;
    h.SetColor(goo);
    h.SetTransform(At({0.18f, -0.12f, 0.02f}, {0, 0, 50}));
    h.Capsule(0.11f, 0.42f, 5, 1);
    h.SetTransform(At({0.36f, -0.3f, 0.05f}));
    h.Sphere(0.13f, 5, 3);
    // Half a turn about X points the cone downwards, so it hangs from the hand as a drip.
    h.SetTransform(At({0.38f, -0.46f, 0.05f}, {180, 0, 0}));
    h.Cone(0.06f, 0.16f, 4);
    r.hand = h.Build("enemy05_hand");
  }
  {
    MeshBuilder l;
    l.SetColor(goo);
    l.SetTransform(At({0, -0.06f, 0.08f}, {0, 0, 0}, {1, 0.5f, 1.3f}));
    l.Sphere(0.14f, 6, 3);
    r.leg = l.Build("enemy05_leg");
  }
  r.handAt = {0.55f, 0.78f, 0};
  r.legAt = {0.3f, 0.1f, 0.2f};
  r.shadow = 0.75f;
  return r;
}

// Enemy06: a toxic pufferfish, all spikes and spots, on little webbed feet.
EnemyRig Puffer() {
  EnemyRig r;
  Color skin = Hex(0xc5d86d), belly = Hex(0xf1f7b5), spot = Hex(0x7b2cbf), spike = Hex(0x6a994e);
  MeshBuilder b;
  b.SetColor(skin);
  b.SetTransform(At({0, 0.85f, 0}));
  b.Sphere(0.55f, 9, 5);
  b.SetColor(belly);
  b.SetTransform(At({0, 0.7f, 0.2f}, {0, 0, 0}, {0.85f, 0.7f, 0.75f}));
  b.Sphere(0.48f, 8, 4);
  b.SetColor(spike);
  for (int i = 0; i < 10; ++i) {
    // Even spikes stick out level, at yaw 0, 72, 144, 216 and 288. Odd ones are raised by 45
    // degrees and shifted by 18 more, to 54, 126, 198, 270 and 342, so the upper ring falls
    // between the lower spikes.
    float yaw = static_cast<float>(i) * 36.0f + (i % 2 ? 18.0f : 0.0f);
    float tilt = i % 2 ? 45.0f : 90.0f;
    Vec3 dir = engine::math::Euler(tilt, yaw, 0) * Vec3(0, 1, 0);
    // The same tilt and yaw give both the position and the cone's rotation, so a spike points
    // straight out from the body. A distance of 0.58 against the body's radius of 0.55 leaves the
    // cone's root sunk in the skin.
    b.SetTransform(At(Vec3(0, 0.85f, 0) + dir * 0.58f, {tilt, yaw, 0}));
    b.Cone(0.07f, 0.24f, 4);
  }
  b.SetTransform(At({0, 1.48f, 0}));
  b.Cone(0.08f, 0.28f, 4);
  b.SetColor(spot);
  for (Vec3 p : {Vec3(-0.3f, 1.15f, 0.3f), Vec3(0.38f, 1.0f, 0.25f), Vec3(0.2f, 1.3f, -0.2f)}) {
    b.SetTransform(At(p, {0, 0, 0}, {1, 1, 0.5f}));
    b.Sphere(0.08f, 5, 2);
  }
  b.SetColor(Hex(0xff9f1c));
  // The x scale of 0.3 makes the tail fin thin from side to side, and the turn of -90 degrees
  // about X points it backwards.
  b.SetTransform(At({0, 0.85f, -0.62f}, {-90, 0, 0}, {0.3f, 1, 1.2f}));
  b.Cone(0.25f, 0.3f, 5);
  art::Eyes(b, {0, 1.0f, 0.48f}, 0.2f, 0.12f, true, Hex(0xd00000));
  art::Mouth(b, {0, 0.72f, 0.52f}, 0.22f, 2);
  r.body = b.Build("enemy06_body");
  {
    MeshBuilder h;
    h.SetColor(Hex(0xff9f1c));
    h.SetTransform(At({0.14f, -0.04f, 0}, {0, 0, -30}, {1, 0.25f, 0.7f}));
    h.Sphere(0.2f, 6, 3);
    r.hand = h.Build("enemy06_hand");
  }
  r.leg = LegMesh("enemy06_leg", spike, Hex(0xff9f1c), 0.26f, 0.07f);
  r.handAt = {0.52f, 0.82f, 0.05f};
  r.legAt = {0.2f, 0.28f, 0};
  r.shadow = 0.6f;
  return r;
}

// BossMilk: a giant milk carton with a gable roof for a head, fangs and a crown.
EnemyRig BossMilk() {
  EnemyRig r;
  Color carton = Hex(0xf8f9fa), blue = Hex(0x3a86ff), dark = Hex(0x1d3557);
  MeshBuilder b;
  b.SetColor(carton);
  b.SetTransform(At({0, 1.2f, 0}));
  b.Box({1.3f, 1.5f, 1.2f});
  b.SetColor(blue);
  b.SetTransform(At({0, 0.78f, 0.02f}));
  b.Box({1.32f, 0.5f, 1.22f});
  // A drop of milk on the label and spilt milk at the feet.
  b.SetColor(Color::White());
  b.SetTransform(At({0.38f, 0.8f, 0.62f}, {0, 0, 0}, {1, 1.3f, 0.3f}));
  b.Sphere(0.12f, 6, 3);
  // The puddle spreads up to 0.5 * 2.2 = 1.1 sideways but is only about 0.06 high, so RigOf's
  // ground limit keeps it out of the radius.
  b.SetTransform(At({0, 0.02f, 0.3f}, {0, 0, 0}, {2.2f, 0.08f, 1.6f}));
  b.Sphere(0.5f, 10, 2);
  art::Eyes(b, {0, 1.55f, 0.6f}, 0.26f, 0.17f, true, Hex(0xd00000));
  b.SetColor(Hex(0x3a0f1e));
  b.SetTransform(At({0, 1.14f, 0.6f}, {0, 0, 0}, {1, 0.5f, 0.2f}));
  b.Sphere(0.3f, 6, 2);
  b.SetColor(Color::White());
  for (float x : {-0.18f, 0.18f}) {
    b.SetTransform(At({x, 1.12f, 0.66f}, {180, 0, 0}));
    b.Cone(0.06f, 0.2f, 4);
  }
  r.body = b.Build("bossmilk_body");
  {
    MeshBuilder h;
    h.SetColor(carton);
    for (float side : {-1.0f, 1.0f}) {
      // Each roof panel slopes down towards its own side. Half its width is 0.43, so it runs from
      // about y = 0.59 near the middle, under the blue ridge, to y = 0.01 at x = 0.65, the edge of
      // the 1.3 wide carton.
      h.SetTransform(At({side * 0.33f, 0.3f, 0}, {0, 0, -side * 42}));
      h.Box({0.86f, 0.08f, 1.2f});
    }
    h.SetColor(blue);
    h.SetTransform(At({0, 0.57f, 0}));
    h.Box({0.12f, 0.22f, 1.24f});
    h.SetColor(dark);
    h.SetTransform(At({0, 0.02f, 0}));
    h.Box({1.34f, 0.06f, 1.24f});
    h.SetTransform(At({0, 0.8f, 0}));
    Crown(h, 0.36f);
    r.head = h.Build("bossmilk_head");
  }
  r.hand = ArmMesh("bossmilk_hand", carton, blue, 0.6f, 0.13f, 0.24f);
  r.leg = LegMesh("bossmilk_leg", blue, dark, 0.45f, 0.16f);
  // The carton's top is at 1.2 + 0.75 = 1.95, where the roof has to start.
  r.headAt = {0, 1.95f, 0};
  r.handAt = {0.66f, 1.45f, 0};
  r.legAt = {0.34f, 0.45f, 0};
  r.shadow = 1.0f;
  return r;
}

// BossCoca: a giant red soda can, a pull-tab lid for a head, with a crown of spikes.
EnemyRig BossCoca() {
  EnemyRig r;
  Color red = Hex(0xd62828), silver = Hex(0xced4da), white = Hex(0xfefae0);
  MeshBuilder b;
  b.SetColor(red);
  b.SetTransform(At({0, 1.38f, 0}));
  b.Cylinder(0.68f, 1.9f, 10);
  b.SetColor(silver);
  b.SetTransform(At({0, 0.42f, 0}));
  b.Cylinder(0.7f, 0.1f, 10);
  // The white wave across the can.
  b.SetColor(white);
  for (int i = 0; i < 3; ++i) {
    float a = (static_cast<float>(i) - 1.0f) * 34.0f;
    float rad = a * engine::math::Deg2Rad;
    // Each strip is placed on the can's surface and turned by its own angle to lie flat against
    // it. For angles of -34, 0 and 34 degrees the heights are about 0.85, 0.95 and 1.05; the tilt
    // is 14 degrees in the middle and nearly level at the ends, so the three pieces read as one
    // rising curve.
    b.SetTransform(At({std::sin(rad) * 0.68f, 0.95f + 0.1f * std::sin(rad * 3.0f), std::cos(rad) * 0.68f}, {0, a, 14.0f * std::cos(rad * 3.0f)}));
    b.Box({0.36f, 0.12f, 0.05f});
  }
  art::Eyes(b, {0, 1.74f, 0.64f}, 0.27f, 0.17f, true, Hex(0xffd60a));
  art::Mouth(b, {0, 1.32f, 0.64f}, 0.5f, 4);
  r.body = b.Build("bosscoca_body");
  {
    MeshBuilder h;
    h.SetColor(silver);
    h.SetTransform(At({0, 0.06f, 0}));
    h.Cylinder(0.66f, 0.12f, 10);
    h.SetColor(Hex(0x8d99ae));
    h.SetTransform(At({0.05f, 0.13f, 0.22f}, {0, 20, 0}));
    h.Box({0.2f, 0.04f, 0.34f});
    h.SetColor(Hex(0x495057));
    h.SetTransform(At({0.05f, 0.125f, 0.46f}));
    h.Box({0.14f, 0.04f, 0.1f});
    h.SetTransform(At({0, 0.16f, 0}));
    Crown(h, 0.46f);
    r.head = h.Build("bosscoca_head");
  }
  r.hand = ArmMesh("bosscoca_hand", red, silver, 0.62f, 0.13f, 0.25f);
  r.leg = LegMesh("bosscoca_leg", silver, Hex(0x6c757d), 0.45f, 0.16f);
  r.headAt = {0, 2.33f, 0};
  r.handAt = {0.7f, 1.65f, 0};
  r.legAt = {0.34f, 0.45f, 0};
  r.shadow = 1.0f;
  return r;
}

const EnemyRig& RigOf(EnemyType type) {
  static std::map<EnemyType, EnemyRig> cache;
  auto it = cache.find(type);
  if (it != cache.end()) return it->second;
  EnemyRig rig;
  // A type needs a case here before it can be used: without one the body stays null, and the loop
  // below reads it straight away.
  switch (type) {
    case EnemyType::Enemy01: rig = TrashBag(); break;
    case EnemyType::Enemy02: rig = Bottle(); break;
    case EnemyType::Enemy03: rig = TinCan(); break;
    case EnemyType::Enemy04: rig = Tyre(); break;
    case EnemyType::Enemy05: rig = Sludge(); break;
    case EnemyType::Enemy06: rig = Puffer(); break;
    case EnemyType::BossMilk: rig = BossMilk(); break;
    case EnemyType::BossCoca: rig = BossCoca(); break;
  }
  // The model's top: the highest point of the body or the head.
  float top = 0;
  for (const auto& v : rig.body->vertices()) top = std::max(top, v.position.y);
  // Head vertices are relative to the head's pivot, so the offset is added to bring them into the
  // root's space. Hands and legs are not measured.
  if (rig.head)
    for (const auto& v : rig.head->vertices()) top = std::max(top, rig.headAt.y + v.position.y);
  rig.height = top;
  // Puddles and soles flat on the ground are not the body a blow meets.
  constexpr float kAboveGround = 0.2f;
  float half = 0;
  // Takes the larger of the x and z reach, so the result is the half side of a square around the
  // root, not a true circle. Depth counts as well: a snout or a tail fin can set the radius.
  for (const auto& v : rig.body->vertices())
    if (v.position.y > kAboveGround) half = std::max({half, std::abs(v.position.x), std::abs(v.position.z)});
  // No ground limit is needed for the head, as each head pivot is at least 1.25 up.
  if (rig.head)
    for (const auto& v : rig.head->vertices())
      half = std::max({half, std::abs(rig.headAt.x + v.position.x), std::abs(rig.headAt.z + v.position.z)});
  rig.radius = half;
  // References into a std::map stay valid when other entries are added, so callers may hold on to
  // the returned rig while further types are built.
  return cache.emplace(type, std::move(rig)).first->second;
}
}  // namespace

void BuildEnemyModel(engine::GameObject& root, EnemyType type) {
  const EnemyRig& rig = RigOf(type);
  engine::GameObject* body = art::AddPart(root, "Body", rig.body);
  auto* shadow = body->GetComponent<engine::MeshRenderer>();
  // AddPart switches shadows off for every part, so this has to come after it. Only the body casts
  // one, which gives each enemy a single blob.
  shadow->castShadow = true;
  shadow->shadowRadius = rig.shadow;
  if (rig.head) art::AddPart(root, "Head", rig.head, rig.headAt);
  // Negating x mirrors the pivot; the scale of -1 further down mirrors the mesh around it. The
  // trash bag's fist, 0.38 out from a shoulder at 0.52, comes out at about x = -0.90 on the left.
  // Both are needed: with the pivot alone the left arm would reach in across the body.
  Vec3 handL = rig.handAt * Vec3(-1, 1, 1), legL = rig.legAt * Vec3(-1, 1, 1);
  art::AddPart(root, "HandR", rig.hand, rig.handAt);
  art::AddPart(root, "HandL", rig.hand, handL, {0, 0, 0}, {-1, 1, 1});
  art::AddPart(root, "LegR", rig.leg, rig.legAt);
  art::AddPart(root, "LegL", rig.leg, legL, {0, 0, 0}, {-1, 1, 1});
}

// Either size query builds and caches the type's meshes if nothing has asked for them yet, so no
// model has to exist first, but the first call costs more.
float EnemyModelHeight(EnemyType type) { return RigOf(type).height; }
float EnemyModelRadius(EnemyType type) { return RigOf(type).radius; }

}  // namespace content
