/*
 * Registers one prefab for each listed enemy type: a common battle unit with that type's own model
 * inside. The builder takes the fighting style from LookOf, lets BuildBattleUnit add the
 * components, hangs the art under the child it returns, and then widens the capsule where the
 * model needs it.
 */
#include "game/content/EnemyPrefabs.h"

#include "engine/Resources.h"
#include "engine/physics/Collider.h"
#include "game/content/ArtEnemies.h"
#include "game/content/BattleUnits.h"
#include "game/data/LevelTypes.h"

#include <algorithm>
#include <array>
#include <string>

namespace content {
namespace {
// How an enemy fights; its look is the art's (ArtEnemies).
struct EnemyLook {
  game::EnemyType type;
  bool ranged;
  const char* bullet;
};

// A type left out of this list gets no prefab, so a new enemy has to be added here as well as to
// the enum.
constexpr std::array<game::EnemyType, 8> kTypes = {game::EnemyType::Enemy01, game::EnemyType::Enemy02, game::EnemyType::Enemy03,
                                                   game::EnemyType::Enemy04, game::EnemyType::Enemy05, game::EnemyType::Enemy06,
                                                   game::EnemyType::BossMilk, game::EnemyType::BossCoca};

// Types without a case of their own fight hand to hand.
EnemyLook LookOf(game::EnemyType t) {
  switch (t) {
    case game::EnemyType::Enemy02: return {t, true, "Bullets/Bullet"};
    case game::EnemyType::Enemy03: return {t, true, "Bullets/Missile"};
    default: return {t, false, ""};
  }
}
}  // namespace

void RegisterEnemyPrefabs() {
  for (game::EnemyType type : kTypes) {
    EnemyLook look = LookOf(type);
    // `look` is captured by value, so the builder stays valid after this loop has ended.
    engine::Resources::RegisterPrefab(std::string("Enemies/") + game::ToString(type), [look](engine::GameObject& root) {
      BattleUnitOptions options;
      options.team = game::Team::Enemy;
      options.ranged = look.ranged;
      if (look.ranged) options.bulletPrefab = look.bullet;
      engine::GameObject* model = nullptr;
      BuildBattleUnit(root, options, model);
      engine::GameObject* rig = engine::GameObject::Create("model", model->transform());
      BuildEnemyModel(*rig, look.type);
      // The body a blow meets is the model's, not a standard one: bosses are wide.
      if (auto* body = root.GetComponent<engine::CapsuleCollider>())
        body->SetRadius(std::max(body->radius(), EnemyModelRadius(look.type)));
      // Enemies face the heroes.
      root.transform()->SetLocalEulerAngles({0, 180, 0});
    });
  }
}

}  // namespace content
