/*
 * Builds the fighters and shots of a battle as prefabs. The two registration functions store
 * builders under names, and each builder turns a bare root object into a finished one. Heroes pass
 * through BuildBattleUnit, which lays down body, navigation, animation, health bar, ice shell and
 * behaviour tree for either team, with the options deciding the team, the reach and melee or
 * ranged. The looped clips and the shot and ice meshes are made once, on first use, and then
 * shared. A ranged unit loads its bullet prefab by name while it is being built, so that name has
 * to be registered by then.
 */
#include "game/content/BattleUnits.h"

#include "engine/Resources.h"
#include "engine/ai/BehaviorTree.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/effects/HighlightEffect.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldBar.h"
#include "game/battle/AI.h"
#include "game/battle/AiAnimation.h"
#include "game/battle/Healthbar.h"
#include "game/battle/IBullet.h"
#include "game/battle/NavmeshMovement.h"
#include "game/battle/Ragdoll.h"
#include "game/battle/SkinrenderHitDamage.h"
#include "game/battle/UnitTree.h"
#include "game/battle/Verrin.h"
#include "game/content/HeroModels.h"
#include "game/content/UnitClips.h"
#include "game/foundation/Layers.h"
#include "game/merge/HeroBase.h"

#include <memory>

namespace content {
namespace {
using engine::AnimationClip;
using engine::ClipPtr;
using engine::GameObject;
using engine::Vec3;

// The team's unit clips; the attack and shot repeat, so one attack task lands a blow on every pass.
struct BattleClips {
  ClipPtr idle, walk, attack, shoot, death, victory;
};

// Walks over the addresses of two members, so assigning through the pointer swaps the entry in
// this set only.
const BattleClips& Clips() {
  static const BattleClips clips = [] {
    const UnitClipSet& set = UnitClips();
    BattleClips c{set.idle, set.walk, set.attack, set.shoot, set.death, set.victory};
    for (ClipPtr* clip : {&c.attack, &c.shoot}) {
      // A missing clip stays null here; copying it below would dereference null.
      if (!*clip) continue;
      // Loops a copy, because the original belongs to the shared UnitClips set and would otherwise
      // start repeating for its other users too.
      auto looped = std::make_shared<AnimationClip>(**clip);
      looped->loop = true;
      *clip = looped;
    }
    return c;
  }();
  return clips;
}

// BuildBattleUnit hands back the empty Model child through its reference parameter, and
// BuildHeroModel then fills it with the named look, so the two calls cannot be swapped.
void HeroPrefab(GameObject& root, const std::string& modelName) {
  root.AddComponent<game::Hero>();
  BattleUnitOptions options;
  options.team = game::Team::Player;
  GameObject* model = nullptr;
  BuildBattleUnit(root, options, model);
  BuildHeroModel(*model, modelName);
  root.SetLayer(foundation::Layers::PLAYER);
}

// The ball's radius of 0.18 is a little less than the colliders' 0.2 and 0.25, so a shot touches
// slightly before its picture does.
engine::MeshPtr ShotMesh(const engine::Color& color) {
  engine::MeshBuilder b;
  b.SetColor(color);
  b.Sphere(0.18f, 8, 5);
  return b.Build("shot");
}

}  // namespace

// A trigger reports what it overlaps without pushing it, and with gravity off the shot does not
// drop. The BULLET layer matters as well: the battle scene switches off collisions between
// bullets.
void ProjectileBody(GameObject& root, float radius) {
  root.SetLayer(foundation::Layers::BULLET);
  auto* rb = root.AddComponent<engine::Rigidbody>();
  rb->SetUseGravity(false);
  auto* c = root.AddComponent<engine::SphereCollider>();
  c->SetRadius(radius);
  c->SetIsTrigger(true);
}

// Expects a root without these components. The new child comes back in `model`, whatever it held
// before, for the caller to put the visible parts in.
game::AI* BuildBattleUnit(GameObject& root, const BattleUnitOptions& o, GameObject*& model) {
  root.SetLayer(o.team == game::Team::Player ? foundation::Layers::PLAYER : foundation::Layers::ENEMY);
  auto* rb = root.AddComponent<engine::Rigidbody>();
  // Kinematic, so collisions and forces do not shove the unit about while the navigation agent
  // moves it.
  rb->SetIsKinematic(true);
  rb->SetUseGravity(false);
  auto* collider = root.AddComponent<engine::CapsuleCollider>();
  collider->SetRadius(0.5f);
  collider->SetHeight(2);
  // Centred at half its height of 2, the capsule spans 0 to 2 and the root's origin lies at the
  // feet.
  collider->SetCenter({0, 1, 0});
  auto* agent = root.AddComponent<engine::NavMeshAgent>();
  agent->speed = o.speed;
  agent->acceleration = 12;
  agent->angularSpeed = 360;
  agent->radius = 0.5f;
  agent->stoppingDistance = 0.2f;
  root.AddComponent<game::NavmeshMovement>();

  // Children before the unit: its creation step finds them.
  model = GameObject::Create("Model", root.transform());
  model->SetLayer(root.layer());
  // Headless battles (tests, the battle command) skip writing poses; nothing reads the parts' places.
  model->AddComponent<engine::AnimationPlayer>()->culling = engine::AnimationPlayer::Culling::CullUpdateTransforms;
  auto* anim = model->AddComponent<game::AiAnimation>();
  const BattleClips& clips = Clips();
  // The blend runs from idle at 0 to walk at 1.
  anim->locommotion = engine::LinearMixerTransition(clips.idle, clips.walk, 0, 1);
  anim->attackClips.emplace_back(o.ranged ? clips.shoot : clips.attack, 0.1f);
  anim->deadClip = engine::ClipTransition(clips.death, 0.1f);
  anim->winClip = engine::ClipTransition(clips.victory, 0.2f);
  model->AddComponent<engine::HighlightEffect>();
  model->AddComponent<game::SkinrenderHitDamage>();
  model->AddComponent<game::Ragdoll>();

  GameObject* bar = GameObject::Create("HealthBar", root.transform());
  bar->AddComponent<engine::WorldBar>()->frontColor =
      o.team == game::Team::Player ? engine::Color::FromHex(0x4cd964) : engine::Color::FromHex(0xff4d4d);
  bar->AddComponent<game::Healthbar>();

  GameObject* ice = GameObject::Create("IceRender", root.transform());
  {
    engine::MeshBuilder b;
    b.SetColor({0.7f, 0.9f, 1.0f, 0.6f});
    b.SetTransform(glm::translate(engine::Mat4(1.0f), Vec3{0, 1, 0}));
    // Raised by 1, the box spans -0.05 to 2.05 in height and 0.65 to each side, just enclosing the
    // capsule of height 2 and radius 0.5.
    b.Box({1.3f, 2.1f, 1.3f});
    // Only the first unit's build is kept; later units share that mesh.
    static const engine::MeshPtr iceMesh = b.Build("ice");
    auto* shell = ice->AddComponent<engine::MeshRenderer>();
    shell->mesh = iceMesh;
    // A clear shell, so the freeze crystal's shards show through it.
    shell->material.transparent = true;
    shell->material.color = {0.8f, 0.95f, 1.0f, 0.45f};
    shell->castShadow = false;
  }

  GameObject* muzzle = GameObject::Create("BulletSpawnPoint", root.transform());
  // At half the body's height and 0.1 beyond the capsule's 0.5 radius, on the +z side.
  muzzle->transform()->SetLocalPosition({0, 1, 0.6f});

  auto* tree = root.AddComponent<engine::BehaviorTree>();
  auto* ai = root.AddComponent<game::AI>();
  ai->Team = o.team;
  ai->ChaseRadius = o.chaseRadius;
  ai->AttackRadius = o.ranged ? o.rangedAttackRadius : o.meleeAttackRadius;
  ai->IceRender = ice;
  ai->BulletSpawnPoint = muzzle->transform();
  // A melee unit keeps its template as it was. The clip, the attack radius, this template and the
  // tree all follow the same flag and must stay in agreement.
  if (o.ranged) ai->bulletTemplate = engine::Resources::LoadPrefab(o.bulletPrefab);
  tree->SetTree(game::BuildUnitTree(o.ranged));
  return ai;
}

void RegisterBattleHeroPrefabs() {
  engine::Resources::RegisterPrefab("Heros/BaseHero", [](GameObject& root) { HeroPrefab(root, "BaseHero"); });
  // The lambda captures the name by copy, since it is stored and may run after the loop's
  // reference has ended.
  for (const std::string& name : DedicatedHeroModels())
    engine::Resources::RegisterPrefab("Heros/" + name, [name](GameObject& root) { HeroPrefab(root, name); });
}

void RegisterProjectilePrefabs() {
  engine::Resources::RegisterPrefab("Bullets/Bullet", [](GameObject& root) {
    ProjectileBody(root, 0.2f);
    // Each lambda has its own static, so bullets and missiles keep separate colours while shots of
    // one kind share a mesh.
    static const engine::MeshPtr mesh = ShotMesh(engine::Color::FromHex(0xffe066));
    root.AddComponent<engine::MeshRenderer>()->mesh = mesh;
    root.AddComponent<game::Bullet>();
  });
  engine::Resources::RegisterPrefab("Bullets/Missile", [](GameObject& root) {
    ProjectileBody(root, 0.25f);
    static const engine::MeshPtr mesh = ShotMesh(engine::Color::FromHex(0xff7b39));
    root.AddComponent<engine::MeshRenderer>()->mesh = mesh;
    auto* m = root.AddComponent<game::Missile>();
    // Finds the body that ProjectileBody added above, so that call has to come first.
    m->_rb = root.GetComponent<engine::Rigidbody>();
  });
  // Adds its own body instead of calling ProjectileBody, so neither the layer nor the collider's
  // trigger flag is set here.
  engine::Resources::RegisterPrefab("Verrin/Missile", [](GameObject& root) {
    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    root.AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    root.AddComponent<game::Verrin::Missile>()->_rb = rb;
  });
  engine::Resources::RegisterPrefab("Verrin/Target", [](GameObject& root) {
    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    // Not kinematic, so velocity and forces can move the target, while gravity does not pull it
    // down.
    rb->SetIsKinematic(false);
    root.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    root.AddComponent<game::Verrin::Target>()->_rb = rb;
  });
}

}  // namespace content
