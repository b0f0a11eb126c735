/*
 * Models the animals and heroes out of simple solids and registers them as prefabs. Each animal
 * has a body, a hand and a leg mesh, which MeshesOf builds on first use and shares from then on.
 * MakePivots gives both kinds of hero the same joints, so the same clips can drive them; the base
 * hero carries the parts of all the animals, while a dedicated one has a fixed mix. AddShadow
 * works on finished parts and finds the bodies by name, so it has to follow them.
 */
#include "game/content/HeroModels.h"

#include "engine/Resources.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/DataManager.h"
#include "game/foundation/Layers.h"
#include "game/merge/HeroBase.h"
#include "game/merge/MergeItem.h"
#include "game/merge/WhiteBlackComponent.h"
#include "engine/effects/HighlightEffect.h"

#include <map>

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Mat4;
using engine::MeshBuilder;
using engine::MeshPtr;
using engine::Vec3;
using game::AnimalType;
using game::BodyPart;

// Scales first, then turns, then moves, so `scale` works along the solid's own axes. Take the
// shark's body, with scale (0.85, 1, 0.9) and a turn of 90 about X: the 1 applies to the capsule's
// length, which then lies along Z, and the 0.9 ends up as its height.
Mat4 At(Vec3 p, Vec3 euler = {0, 0, 0}, Vec3 scale = {1, 1, 1}) {
  return glm::translate(Mat4(1), p) * glm::mat4_cast(engine::math::Euler(euler)) * glm::scale(Mat4(1), scale);
}

struct Palette {
  Color main, light, dark, accent;
};
// Has no default case, so compilers that check enum switches can point out a missing animal; the
// empty palette at the end covers values outside the enum.
Palette PaletteOf(AnimalType a) {
  switch (a) {
    case AnimalType::Crab: return {Color::FromHex(0xe8553d), Color::FromHex(0xf6a37d), Color::FromHex(0xa8321f), Color::FromHex(0xffd166)};
    case AnimalType::Shark: return {Color::FromHex(0x7d93a8), Color::FromHex(0xe9eef2), Color::FromHex(0x4d6275), Color::FromHex(0xff6b6b)};
    case AnimalType::LightingFish: return {Color::FromHex(0x2ec4b6), Color::FromHex(0xcbf3f0), Color::FromHex(0x1a7f76), Color::FromHex(0xffe66d)};
    case AnimalType::Squid: return {Color::FromHex(0xb56cd6), Color::FromHex(0xf1d1ff), Color::FromHex(0x7b3f99), Color::FromHex(0xff8fab)};
    case AnimalType::Whale: return {Color::FromHex(0x3d5a98), Color::FromHex(0xdde7f7), Color::FromHex(0x24386b), Color::FromHex(0x8ecae6)};
  }
  return {};
}

// The pupil has half the eye's radius and sits 0.7 of it forward, so it stands out by 0.2: for the
// crab's 0.09 the white reaches 0.09 and the pupil 0.108. The builder is left with the pupil's
// colour and transform, so set both before adding more.
void Eyes(MeshBuilder& b, Vec3 centre, float spread, float size) {
  for (float side : {-1.0f, 1.0f}) {
    b.SetColor(Color::White());
    b.SetTransform(At(centre + Vec3(side * spread, 0, 0)));
    b.Sphere(size, 8, 5);
    b.SetColor(Color::FromHex(0x1b1b2f));
    b.SetTransform(At(centre + Vec3(side * spread, 0.01f, size * 0.7f)));
    b.Sphere(size * 0.5f, 6, 4);
  }
}

// Torso of a hero, or the whole body of the animal. Around the origin, about a unit tall, facing +Z.
MeshPtr BodyMesh(AnimalType a) {
  Palette p = PaletteOf(a);
  // Colour and transform stay set in the builder until changed, and each solid takes what is
  // current. A solid added without a new colour, such as the squid's sphere after its cone, reuses
  // the last one, so the order of these lines matters.
  MeshBuilder b;
  switch (a) {
    case AnimalType::Crab:
      b.SetColor(p.main);
      b.SetTransform(At({0, 0, 0}, {0, 0, 0}, {1.25f, 0.7f, 1.0f}));
      b.Sphere(0.5f, 12, 7);
      b.SetColor(p.light);
      b.SetTransform(At({0, -0.12f, 0.18f}, {0, 0, 0}, {1.0f, 0.45f, 0.75f}));
      b.Sphere(0.42f, 10, 5);
      for (float side : {-1.0f, 1.0f}) {
        b.SetColor(p.dark);
        // A stalk 0.3 long centred at 0.42 ends at 0.57, inside the eye, which starts at 0.6 -
        // 0.09 = 0.51. The eyes' spread of 0.16 matches the stalks' x.
        b.SetTransform(At({side * 0.16f, 0.42f, 0.22f}));
        b.Cylinder(0.04f, 0.3f, 6);
      }
      Eyes(b, {0, 0.6f, 0.22f}, 0.16f, 0.09f);
      break;
    case AnimalType::Shark:
      b.SetColor(p.main);
      b.SetTransform(At({0, 0, 0}, {90, 0, 0}, {0.85f, 1.0f, 0.9f}));
      b.Capsule(0.42f, 1.3f, 12, 3);
      b.SetColor(p.light);
      b.SetTransform(At({0, -0.16f, 0.08f}, {90, 0, 0}, {0.75f, 0.9f, 0.55f}));
      b.Capsule(0.36f, 1.0f, 10, 2);
      b.SetColor(p.dark);
      b.SetTransform(At({0, 0.5f, -0.05f}, {-20, 0, 0}, {0.35f, 1, 1}));
      b.Cone(0.28f, 0.55f, 6);
      b.SetColor(Color::White());
      b.SetTransform(At({0, -0.1f, 0.58f}, {0, 0, 0}, {1, 0.35f, 0.3f}));
      b.Box({0.34f, 0.12f, 0.12f});
      Eyes(b, {0, 0.12f, 0.5f}, 0.22f, 0.07f);
      break;
    case AnimalType::LightingFish:
      b.SetColor(p.main);
      b.SetTransform(At({0, 0, 0}, {0, 0, 0}, {0.95f, 0.9f, 1.05f}));
      b.Sphere(0.5f, 12, 7);
      b.SetColor(p.light);
      b.SetTransform(At({0, -0.18f, 0.12f}, {0, 0, 0}, {0.8f, 0.5f, 0.8f}));
      b.Sphere(0.42f, 10, 5);
      b.SetColor(p.dark);
      // Tilted 30 degrees forward, the rod ends near (0, 0.79, 0.22), within the 0.1 radius of the
      // ball added next at (0, 0.82, 0.3). If one moves, the other has to follow.
      b.SetTransform(At({0, 0.62f, 0.12f}, {30, 0, 0}));
      b.Cylinder(0.03f, 0.4f, 5);
      b.SetColor(p.accent);
      b.SetTransform(At({0, 0.82f, 0.3f}));
      b.Sphere(0.1f, 8, 5);
      Eyes(b, {0, 0.15f, 0.42f}, 0.2f, 0.1f);
      break;
    case AnimalType::Squid:
      b.SetColor(p.main);
      b.SetTransform(At({0, 0.25f, 0}, {0, 0, 0}, {0.9f, 1.2f, 0.9f}));
      b.Cone(0.45f, 0.75f, 10);
      b.SetTransform(At({0, -0.15f, 0}, {0, 0, 0}, {1.0f, 0.9f, 1.0f}));
      b.Sphere(0.42f, 12, 7);
      b.SetColor(p.accent);
      for (int i = 0; i < 3; ++i) {
        b.SetTransform(At({0.12f * (i - 1), 0.35f, 0.3f}));
        b.Sphere(0.05f, 6, 4);
      }
      Eyes(b, {0, -0.08f, 0.34f}, 0.2f, 0.11f);
      break;
    case AnimalType::Whale:
      b.SetColor(p.main);
      b.SetTransform(At({0, 0, 0}, {0, 0, 0}, {1.15f, 0.95f, 1.2f}));
      b.Sphere(0.52f, 12, 7);
      b.SetColor(p.light);
      b.SetTransform(At({0, -0.2f, 0.15f}, {0, 0, 0}, {1.0f, 0.55f, 0.95f}));
      b.Sphere(0.45f, 10, 5);
      b.SetColor(p.accent);
      b.SetTransform(At({0, 0.55f, -0.05f}));
      b.Cylinder(0.06f, 0.12f, 6);
      b.SetTransform(At({0, 0.68f, -0.05f}, {0, 0, 0}, {1, 0.5f, 1}));
      b.Sphere(0.1f, 6, 4);
      Eyes(b, {0, 0.1f, 0.5f}, 0.3f, 0.07f);
      break;
  }
  return b.Build(std::string("body_") + game::ToString(a));
}

// One hand (the right one; the left is mirrored by the object's scale). Origin at the shoulder.
MeshPtr HandMesh(AnimalType a) {
  Palette p = PaletteOf(a);
  MeshBuilder b;
  switch (a) {
    case AnimalType::Crab:
      b.SetColor(p.main);
      b.SetTransform(At({0.1f, -0.05f, 0}, {0, 0, 70}));
      b.Cylinder(0.07f, 0.3f, 6);
      b.SetTransform(At({0.28f, 0.05f, 0.08f}, {0, 0, 0}, {1, 0.8f, 1.2f}));
      b.Sphere(0.18f, 10, 6);
      b.SetColor(p.dark);
      b.SetTransform(At({0.3f, 0.14f, 0.28f}, {90, 0, 0}, {1, 1, 0.6f}));
      b.Cone(0.09f, 0.22f, 6);
      b.SetTransform(At({0.3f, -0.02f, 0.26f}, {100, 0, 0}, {1, 1, 0.6f}));
      b.Cone(0.07f, 0.18f, 6);
      break;
    case AnimalType::Shark:
    case AnimalType::Whale:
      b.SetColor(p.dark);
      b.SetTransform(At({0.2f, -0.1f, 0.0f}, {0, 0, -35}, {1, 0.25f, 0.6f}));
      b.Sphere(0.28f, 8, 5);
      break;
    case AnimalType::LightingFish:
      b.SetColor(p.dark);
      b.SetTransform(At({0.16f, -0.05f, 0}, {0, 0, -30}, {1, 0.3f, 0.7f}));
      b.Sphere(0.22f, 8, 5);
      b.SetColor(p.accent);
      b.SetTransform(At({0.36f, -0.15f, 0}));
      b.Sphere(0.08f, 6, 4);
      break;
    case AnimalType::Squid:
      b.SetColor(p.main);
      for (int i = 0; i < 3; ++i) {
        // Each piece goes 0.1 further out and 0.06 lower and is thinner than the last: centres
        // (0.08, -0.08), (0.18, -0.14) and (0.28, -0.20), radii 0.06, 0.05 and 0.04. The accent
        // ball at (0.36, -0.24) ends the line.
        b.SetTransform(At({0.08f + 0.1f * i, -0.08f - 0.06f * i, 0.02f * i}, {0, 0, 60.0f - 10.0f * i}));
        b.Capsule(0.06f - 0.01f * i, 0.22f, 6, 2);
      }
      b.SetColor(p.accent);
      b.SetTransform(At({0.36f, -0.24f, 0.05f}));
      b.Sphere(0.06f, 6, 4);
      break;
  }
  return b.Build(std::string("hand_") + game::ToString(a));
}

// One leg (the right one). Origin at the hip; reaches down to about y = -0.45.
MeshPtr LegMesh(AnimalType a) {
  Palette p = PaletteOf(a);
  MeshBuilder b;
  switch (a) {
    case AnimalType::Crab:
      b.SetColor(p.main);
      for (int i = 0; i < 2; ++i) {
        // Two legs, at z = -0.08 and 0.08. The lower segment, centred at -0.32 and 0.26 long, ends
        // at about -0.45, close to the depth of the other animals' legs.
        float z = -0.08f + 0.16f * i;
        b.SetTransform(At({0.08f, -0.1f, z}, {0, 0, 35}));
        b.Cylinder(0.035f, 0.22f, 5);
        b.SetTransform(At({0.14f, -0.32f, z}, {0, 0, -10}));
        b.Cylinder(0.03f, 0.26f, 5);
      }
      break;
    case AnimalType::Shark:
    case AnimalType::LightingFish:
      b.SetColor(p.main);
      b.SetTransform(At({0.02f, -0.2f, 0}));
      b.Capsule(0.09f, 0.4f, 8, 2);
      b.SetColor(p.dark);
      b.SetTransform(At({0.02f, -0.42f, 0.08f}, {0, 0, 0}, {1, 0.35f, 1.6f}));
      b.Cone(0.14f, 0.18f, 6);
      break;
    case AnimalType::Squid:
      b.SetColor(p.main);
      for (int i = 0; i < 2; ++i) {
        b.SetTransform(At({0.02f + 0.08f * i, -0.22f, 0.06f - 0.12f * i}, {0, 0, 8.0f * i}));
        b.Capsule(0.06f, 0.46f, 6, 2);
      }
      break;
    case AnimalType::Whale:
      b.SetColor(p.main);
      b.SetTransform(At({0.03f, -0.2f, 0}));
      b.Capsule(0.12f, 0.42f, 8, 2);
      b.SetColor(p.light);
      b.SetTransform(At({0.03f, -0.42f, 0.06f}, {0, 0, 0}, {1.3f, 0.4f, 1.5f}));
      b.Sphere(0.12f, 8, 4);
      break;
  }
  return b.Build(std::string("leg_") + game::ToString(a));
}

// Meshes are built once and shared by every copy of a model.
struct PartMeshes {
  MeshPtr body, hand, leg;
};
// Meshes are made on a miss, so a later call costs a lookup. The returned reference stays valid
// while other animals are added, because std::map does not move its elements. The cache holds the
// meshes for the rest of the run, and nothing locks it, so keep calls on one thread.
const PartMeshes& MeshesOf(AnimalType a) {
  static std::map<AnimalType, PartMeshes> cache;
  auto it = cache.find(a);
  if (it == cache.end()) it = cache.emplace(a, PartMeshes{BodyMesh(a), HandMesh(a), LegMesh(a)}).first;
  return it->second;
}

GameObject* Part(GameObject& parent, const std::string& name, MeshPtr mesh, Vec3 pos, Vec3 scale = {1, 1, 1}) {
  GameObject* g = GameObject::Create(name, parent.transform());
  g->transform()->SetLocalPosition(pos);
  g->transform()->SetLocalScale(scale);
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  // Off for each part at first; AddShadow turns it back on for the bodies alone.
  r->castShadow = false;
  return g;
}

// The callers pass Hand or Leg for both sides, so left and right carry the same tag and one choice
// of animal can cover the pair.
game::BodyPartComponent* Tag(GameObject* g, AnimalType a, BodyPart part) {
  auto* c = g->AddComponent<game::BodyPartComponent>();
  c->Animal = a;
  c->Part = part;
  return c;
}

// The soft shadow under a model comes from its body meshes (only the shown one draws).
void AddShadow(GameObject& root, float radius) {
  std::vector<engine::MeshRenderer*> renderers;
  root.GetComponentsInChildren(renderers, true);
  for (engine::MeshRenderer* r : renderers) {
    const std::string& n = r->gameObject()->name();
    // Keeps names that begin with "Body": "Body" plus the animal in the base hero, "BodyMesh" in a
    // dedicated one, plain "Body" in an animal. A body part given another name would lose its
    // shadow.
    if (n.rfind("Body", 0) != 0) continue;
    r->castShadow = true;
    r->shadowRadius = radius;
  }
}

// The three animals stand in the order body, hand, leg, which BuildDedicatedHeroModel unpacks. A
// new entry gets its "HeroUIItems/" prefab by itself, but the list of "Heros/" names in
// RegisterHeroPrefabs is written out and has to be extended by hand.
const std::map<std::string, std::array<AnimalType, 3>>& Dedicated() {
  static const std::map<std::string, std::array<AnimalType, 3>> models = {
      {"3cavoi_muc_cua", {AnimalType::Whale, AnimalType::Squid, AnimalType::Crab}},
      {"3camap", {AnimalType::Shark, AnimalType::Shark, AnimalType::Shark}},
      {"3calongden", {AnimalType::LightingFish, AnimalType::LightingFish, AnimalType::LightingFish}},
  };
  return models;
}
}  // namespace

// Taken once from the table's keys, so the two cannot drift apart. The map sorts them, which puts
// "3calongden" first, whatever order they are written in.
const std::vector<std::string>& DedicatedHeroModels() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (auto& [k, v] : Dedicated()) n.push_back(k);
    return n;
  }();
  return names;
}

// The joints clips animate: the model, its body and one pivot per hand and leg.
struct Pivots {
  GameObject *model, *body, *handR, *handL, *legR, *legL;
};
// `scale` spreads the joints but does not resize the objects, so callers size the parts
// themselves. At 1.12 the body pivot rises from 0.98 to about 1.10.
Pivots MakePivots(GameObject& root, float scale) {
  Pivots p;
  p.model = GameObject::Create("model", root.transform());
  auto pivot = [&](const char* name, Vec3 pos) {
    GameObject* g = GameObject::Create(name, p.model->transform());
    g->transform()->SetLocalPosition(pos * scale);
    return g;
  };
  // Hips tucked under the body, so the legs meet it instead of hanging below.
  p.body = pivot("Body", {0, 0.98f, 0});
  p.handR = pivot("HandR", {0.42f, 0.98f, 0.02f});
  p.handL = pivot("HandL", {-0.42f, 0.98f, 0.02f});
  p.legR = pivot("LegR", {0.18f, 0.58f, 0});
  p.legL = pivot("LegL", {-0.18f, 0.58f, 0});
  return p;
}

// Hangs the parts of each animal on the same pivots, so a change of look needs no new meshes or
// objects. HeroBase is added after all of them are tagged: Bake then runs on the complete set, and
// Init follows it with a first pick.
void BuildBaseHeroModel(GameObject& root) {
  Pivots p = MakePivots(root, 1.0f);
  for (AnimalType a : game::kAllAnimals) {
    const PartMeshes& m = MeshesOf(a);
    std::string n = game::ToString(a);
    Tag(Part(*p.body, "Body" + n, m.body, {0, 0, 0}, {0.85f, 0.85f, 0.85f}), a, BodyPart::Body);
    Tag(Part(*p.handR, "HandR" + n, m.hand, {0, 0, 0}), a, BodyPart::Hand);
    Tag(Part(*p.handL, "HandL" + n, m.hand, {0, 0, 0}, {-1, 1, 1}), a, BodyPart::Hand);
    Tag(Part(*p.legR, "LegR" + n, m.leg, {0, 0, 0}), a, BodyPart::Leg);
    Tag(Part(*p.legL, "LegL" + n, m.leg, {0, 0, 0}, {-1, 1, 1}), a, BodyPart::Leg);
  }
  AddShadow(root, 0.55f);
  auto* base = root.AddComponent<game::HeroBase>();
  base->Bake();
  // Until a body pick is applied the base hero shows a plain crab.
  game::BodyPick crab;
  base->Init(crab);
}

// Returns false for a name that is not in the table, before anything is added to `root`.
bool BuildDedicatedHeroModel(GameObject& root, const std::string& modelName) {
  auto it = Dedicated().find(modelName);
  if (it == Dedicated().end()) return false;
  const auto& [bodyAnimal, handAnimal, legAnimal] = it->second;
  // A bigger, crowned version of its three parts: dedicated heroes are the special ones.
  Pivots p = MakePivots(root, 1.12f);
  GameObject* model = p.model;
  Part(*p.body, "BodyMesh", MeshesOf(bodyAnimal).body, {0, 0, 0}, {1.0f, 1.0f, 1.0f});
  Part(*p.handR, "HandMesh", MeshesOf(handAnimal).hand, {0, 0, 0}, {1.2f, 1.2f, 1.2f});
  Part(*p.handL, "HandMesh", MeshesOf(handAnimal).hand, {0, 0, 0}, {-1.2f, 1.2f, 1.2f});
  Part(*p.legR, "LegMesh", MeshesOf(legAnimal).leg, {0, 0, 0}, {1.1f, 1.2f, 1.1f});
  Part(*p.legL, "LegMesh", MeshesOf(legAnimal).leg, {0, 0, 0}, {-1.1f, 1.2f, 1.1f});
  // Built with the first dedicated hero and shared by later ones. The ring is added before any
  // transform is set, so it stays centred on the origin.
  static MeshPtr crown = [] {
    MeshBuilder b;
    b.SetColor(Color::FromHex(0xffd23f));
    b.Ring(0.2f, 0.04f, 12, 4);
    for (int i = 0; i < 5; ++i) {
      // Five points, 72 degrees apart, on the ring's own radius of 0.2: i = 1 gives x = 0.2 cos 72
      // = 0.06 and z = 0.2 sin 72 = 0.19.
      float ang = i * 72.0f * engine::math::Deg2Rad;
      b.SetTransform(At({std::cos(ang) * 0.2f, 0.08f, std::sin(ang) * 0.2f}));
      b.Cone(0.05f, 0.14f, 5);
    }
    return b.Build("crown");
  }();
  // Hung on the body pivot rather than on the model, so the crown moves with the body when a clip
  // animates it.
  Part(*p.body, "Crown", crown, {0, 0.75f, 0});
  (void)model;
  AddShadow(root, 0.65f);
  return true;
}

bool BuildHeroModel(GameObject& root, const std::string& modelName) {
  if (modelName == "BaseHero") {
    BuildBaseHeroModel(root);
    return true;
  }
  return BuildDedicatedHeroModel(root, modelName);
}

// Reuses the hero meshes without pivots or tags: the parts sit straight under "model", with
// positions and scales chosen for a body that lies low.
void BuildAnimalModel(GameObject& root, AnimalType a) {
  const PartMeshes& m = MeshesOf(a);
  GameObject* model = GameObject::Create("model", root.transform());
  // The animal as itself: its body low, its fins or claws at the sides, its legs or tail behind.
  Part(*model, "Body", m.body, {0, 0.45f, 0}, {0.9f, 0.9f, 0.9f});
  Part(*model, "HandR", m.hand, {0.42f, 0.4f, 0.05f}, {0.9f, 0.9f, 0.9f});
  Part(*model, "HandL", m.hand, {-0.42f, 0.4f, 0.05f}, {-0.9f, 0.9f, 0.9f});
  if (a == AnimalType::Crab || a == AnimalType::Squid) {
    Part(*model, "LegR", m.leg, {0.25f, 0.3f, -0.05f}, {0.8f, 0.6f, 0.8f});
    Part(*model, "LegL", m.leg, {-0.25f, 0.3f, -0.05f}, {-0.8f, 0.6f, 0.8f});
  } else {
    GameObject* tail = Part(*model, "Tail", m.leg, {0, 0.45f, -0.55f}, {1.2f, 1.2f, 1.2f});
    tail->transform()->SetLocalEulerAngles({-80, 0, 0});
  }
  AddShadow(root, 0.5f);
}

// Each builder captures its animal or name by value, so it stays valid after the loops here have
// ended.
void RegisterHeroPrefabs() {
  for (AnimalType a : game::kAllAnimals) {
    engine::Resources::RegisterPrefab(std::string("MergeItems/") + game::ToString(a), [a](GameObject& root) {
      root.SetLayer(foundation::Layers::MERGE_ITEM);
      BuildAnimalModel(root, a);
      root.AddComponent<engine::HighlightEffect>();
      root.AddComponent<game::MergeAnimalItem>()->type = a;
      // The grey look of an empty card: copies of the animal's own meshes.
      auto* greys = root.AddComponent<game::WhiteBlackComponent>();
      std::vector<engine::MeshRenderer*> skins;
      // Has to follow BuildAnimalModel, since it gathers the renderers that exist at this point.
      // Those without a mesh are passed over, as is one on the root itself.
      root.GetComponentsInChildren<engine::MeshRenderer>(skins, true);
      for (engine::MeshRenderer* skin : skins)
        if (skin->mesh && skin->gameObject() != &root) greys->colorSkins.emplace_back(skin);
    });
  }
  engine::Resources::RegisterPrefab("HeroUIItems/BaseHero", [](GameObject& root) {
    root.AddComponent<game::Hero>();
    BuildBaseHeroModel(root);
    // The new hero keeps a soft glow after its flash.
    root.AddComponent<engine::HighlightEffect>()->highlightIntensity = 0.25f;
    root.AddComponent<game::MergeHeroItem>();
  });
  for (const std::string& name : DedicatedHeroModels()) {
    engine::Resources::RegisterPrefab("HeroUIItems/" + name, [name](GameObject& root) {
      root.AddComponent<game::Hero>();
      // The name comes from the same table this call searches, so its result needs no check.
      BuildDedicatedHeroModel(root, name);
      root.AddComponent<engine::HighlightEffect>()->highlightIntensity = 0.25f;
      root.AddComponent<game::MergeHeroItem>();
    });
  }
  // The battle's own unit prefabs replace these when the battle content registers; until then a hero
  // can still be shown in the battle scene.
  for (const std::string& name : std::vector<std::string>{"BaseHero", "3cavoi_muc_cua", "3camap", "3calongden"}) {
    std::string path = "Heros/" + name;
    // A path that is already taken is left alone, so a battle unit registered earlier is not
    // overwritten.
    if (engine::Resources::HasPrefab(path)) continue;
    engine::Resources::RegisterPrefab(path, [name](GameObject& root) {
      root.SetLayer(foundation::Layers::PLAYER);
      root.AddComponent<game::Hero>();
      BuildHeroModel(root, name);
    });
  }
}

}  // namespace content
