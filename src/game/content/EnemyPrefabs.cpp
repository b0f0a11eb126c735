#include "game/content/EnemyPrefabs.h"

#include "engine/Resources.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/BattleUnits.h"
#include "game/data/LevelTypes.h"

#include <array>
#include <map>
#include <string>

namespace content {
namespace {
using engine::Color;
using engine::Vec3;

struct EnemyLook {
  game::EnemyType type;
  Color body;
  Color accent;
  float height;
  bool ranged;
  const char* bullet;
};

constexpr std::array<game::EnemyType, 8> kTypes = {game::EnemyType::Enemy01, game::EnemyType::Enemy02, game::EnemyType::Enemy03,
                                                   game::EnemyType::Enemy04, game::EnemyType::Enemy05, game::EnemyType::Enemy06,
                                                   game::EnemyType::BossMilk, game::EnemyType::BossCoca};

EnemyLook LookOf(game::EnemyType t) {
  switch (t) {
    case game::EnemyType::Enemy01: return {t, Color::FromHex(0x6b8e23), Color::FromHex(0xd4e157), 1.4f, false, ""};
    case game::EnemyType::Enemy02: return {t, Color::FromHex(0x5c6bc0), Color::FromHex(0xffe066), 1.3f, true, "Bullets/Bullet"};
    case game::EnemyType::Enemy03: return {t, Color::FromHex(0x8e24aa), Color::FromHex(0xff7b39), 1.3f, true, "Bullets/Missile"};
    case game::EnemyType::Enemy04: return {t, Color::FromHex(0xc62828), Color::FromHex(0xffab91), 1.5f, false, ""};
    case game::EnemyType::Enemy05: return {t, Color::FromHex(0x00897b), Color::FromHex(0x80cbc4), 1.6f, false, ""};
    case game::EnemyType::Enemy06: return {t, Color::FromHex(0x6d4c41), Color::FromHex(0xbcaaa4), 1.5f, false, ""};
    case game::EnemyType::BossMilk: return {t, Color::FromHex(0xf5f5f5), Color::FromHex(0x90caf9), 2.0f, false, ""};
    case game::EnemyType::BossCoca: return {t, Color::FromHex(0x3e2723), Color::FromHex(0xef5350), 2.0f, false, ""};
  }
  return {t, Color::White(), Color::White(), 1.5f, false, ""};
}

struct EnemyMeshes {
  engine::MeshPtr body, hand, leg;
};

const EnemyMeshes& MeshesOf(const EnemyLook& look) {
  static std::map<int, EnemyMeshes> cache;
  auto it = cache.find(static_cast<int>(look.type));
  if (it != cache.end()) return it->second;
  EnemyMeshes m;
  engine::MeshBuilder body;
  body.SetColor(look.body);
  body.SetTransform(glm::translate(engine::Mat4(1.0f), Vec3{0, look.height * 0.5f, 0}));
  body.Capsule(0.45f, look.height, 10, 3);
  body.SetColor(look.accent);
  body.SetTransform(glm::translate(engine::Mat4(1.0f), Vec3{0, look.height * 0.8f, 0.38f}));
  body.Sphere(0.14f, 8, 5);
  m.body = body.Build(std::string(game::ToString(look.type)) + "Body");
  engine::MeshBuilder hand;
  hand.SetColor(look.accent);
  hand.SetTransform(glm::translate(engine::Mat4(1.0f), Vec3{0, -0.25f, 0}));
  hand.Box({0.2f, 0.5f, 0.2f});
  m.hand = hand.Build(std::string(game::ToString(look.type)) + "Hand");
  engine::MeshBuilder leg;
  leg.SetColor(look.body);
  leg.SetTransform(glm::translate(engine::Mat4(1.0f), Vec3{0, -0.2f, 0}));
  leg.Box({0.22f, 0.4f, 0.22f});
  m.leg = leg.Build(std::string(game::ToString(look.type)) + "Leg");
  return cache.emplace(static_cast<int>(look.type), m).first->second;
}

// "model" with "Body", "HandR", "HandL", "LegR", "LegL": the joints the unit clips animate.
void BuildModel(engine::GameObject& parent, const EnemyLook& look) {
  const EnemyMeshes& m = MeshesOf(look);
  engine::GameObject* model = engine::GameObject::Create("model", parent.transform());
  auto part = [&](const char* name, const engine::MeshPtr& mesh, Vec3 at) {
    engine::GameObject* g = engine::GameObject::Create(name, model->transform());
    g->transform()->SetLocalPosition(at);
    g->AddComponent<engine::MeshRenderer>()->mesh = mesh;
  };
  part("Body", m.body, {0, 0, 0});
  part("HandR", m.hand, {0.45f, look.height * 0.6f, 0.1f});
  part("HandL", m.hand, {-0.45f, look.height * 0.6f, 0.1f});
  part("LegR", m.leg, {0.2f, 0.4f, 0});
  part("LegL", m.leg, {-0.2f, 0.4f, 0});
}
}  // namespace

void RegisterEnemyPrefabs() {
  for (game::EnemyType type : kTypes) {
    EnemyLook look = LookOf(type);
    engine::Resources::RegisterPrefab(std::string("Enemies/") + game::ToString(type), [look](engine::GameObject& root) {
      BattleUnitOptions options;
      options.team = game::Team::Enemy;
      options.ranged = look.ranged;
      if (look.ranged) options.bulletPrefab = look.bullet;
      engine::GameObject* model = nullptr;
      BuildBattleUnit(root, options, model);
      BuildModel(*model, look);
      // Enemies face the heroes.
      root.transform()->SetLocalEulerAngles({0, 180, 0});
    });
  }
}

}  // namespace content
