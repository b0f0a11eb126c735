/*
 * Builds the scene side of the battle skills out of game objects, and wires game components to the
 * parts they drive. The work falls into three groups: prefab builders registered by name, effects
 * placed under the map and published on it, and a hidden popup with two skill buttons. The rain
 * loads its drop by prefab name, so RegisterSkillPrefabs has to run before BuildSkillEffects.
 * Names tie the parts together: child lookups and the strike clip's track paths depend on the
 * exact object names used here.
 */
#include "game/content/SkillContent.h"

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/IBullet.h"
#include "game/battle/Map.h"
#include "game/content/ArtEffects.h"
#include "game/content/ArtProps.h"
#include "game/content/BattleUi.h"
#include "game/content/PopupKit.h"
#include "game/content/BattleUnits.h"
#include "game/foundation/Layers.h"
#include "game/rewards/Popup.h"
#include "game/skills/Bomb.h"
#include "game/skills/IceCrytal.h"
#include "game/skills/LavaRain.h"
#include "game/skills/Octopus.h"
#include "game/skills/SkillManager.h"
#include "game/skills/SkillPopup.h"
#include "game/skills/UISkill.h"

#include <cmath>
#include <memory>
#include <string>

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using battleui::UiBox;
using namespace popupkit;

constexpr int kLavaDropDamage = 60;
constexpr float kRainHeight = 12;
constexpr float kOctopusZ = 9;
// The skill buttons on the battle screen: this much of their size in the popup, this high above the
// bottom edge, this far apart when both are claimed.
constexpr float kPlacedScale = 0.6f;
constexpr float kPlacedY = 330;  // clear of the 165-unit bottom banner
// Centre to centre: a placed button is 320 * 0.6 = 192 units wide, so 230 leaves 38 units between
// the two.
constexpr float kPlacedGap = 230;
// Shared by the real buttons and by the empty places they can end up in, so that only the scale
// differs between the two.
const Vec2 kSkillButtonSize{320, 400};

// The position is local to the parent, and the parent may be null, as it is for the skill manager.
GameObject* Node(const char* name, Transform* parent, Vec3 position = {0, 0, 0}) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->SetLocalPosition(position);
  return g;
}

// --- Prefabs ---

void BuildLavaDropPrefab(GameObject& root) {
  // The body and the art come first, because the lookups below search for children that must
  // already exist.
  ProjectileBody(root, 0.4f);
  BuildLavaDrop(root);
  // Twice the gallery's drop: a skill's drops read from the battle camera's height.
  if (Transform* model = root.transform()->Find("model")) model->SetLocalScale(Vec3(2.2f));
  auto* drop = root.AddComponent<game::Bullet>();
  drop->IsRainSkill = true;
  drop->damage = kLavaDropDamage;
  drop->maxLifetime = 3;
  // The effect is found by child name. If the art has no such child the drop keeps its default
  // impactFx, and the build goes on.
  if (Transform* fx = root.transform()->Find("impactFx")) drop->impactFx = fx->gameObject()->GetComponent<engine::ParticleEffect>();
}

// The art must contain a child called "iceModel", because its children are walked without a null
// check. The "breakFx" child is optional. Each direct child of the model becomes one entry in
// iceElements, so adding a shard to the art needs no change here.
void BuildIceCrystalPrefab(GameObject& root) {
  BuildIceCrystal(root);
  auto* crystal = root.AddComponent<game::IceCrytal>();
  Transform* model = root.transform()->Find("iceModel");
  crystal->iceModel = model;
  for (Transform* shard : model->children()) crystal->iceElements.emplace_back(shard);
  if (Transform* fx = root.transform()->Find("breakFx")) crystal->breakFx = fx->gameObject()->GetComponent<engine::ParticleEffect>();
}

void BuildBombPrefab(GameObject& root) {
  auto* bomb = root.AddComponent<game::Bomb>();
  bomb->ps = AddEffect(root, "ps", LavaImpactEffect);
  // The two masks are combined with OR, so the bomb's mask covers the player's units as well as
  // the enemies'.
  bomb->unitLayer = foundation::Layers::PLAYER_MASK | foundation::Layers::ENEMY_MASK;
}

// --- Map effects ---

// The strike of one tentacle: it leans back, slams down flat towards the field, lies there a moment and
// rises again. The ground hit comes as it lands.
engine::ClipPtr TentacleStrike() {
  // Lasts 1.3 seconds. Each track has the same angles at 0 and at 1.3, so the arm ends in the pose
  // it started from and a repeated strike begins without a jump.
  auto c = std::make_shared<engine::AnimationClip>("tentacle_strike", 1.3f, false);
  // Track paths start at the object that holds the AnimationPlayer, so "model" and the nested Seg
  // names must match what BuildOctopus and BuildTentacle create. The angles are local and add up
  // along the chain: at rest the tip is at 8 - 22 - 32 - 42 = -88 degrees, a curled arm. On
  // landing it is at -84 - 8 - 4 + 6 = -90, with nearly all the turn in the first segment, so the
  // whole arm lies flat.
  c->Track("model/Seg1").AddEuler(0, {8, 0, 0}).AddEuler(0.35f, {32, 0, 0}).AddEuler(0.55f, {-84, 0, 0}).AddEuler(0.95f, {-80, 0, 0})
      .AddEuler(1.3f, {8, 0, 0});
  c->Track("model/Seg1/Seg2").AddEuler(0, {-22, 0, 0}).AddEuler(0.35f, {10, 0, 0}).AddEuler(0.55f, {-8, 0, 0}).AddEuler(0.95f, {-6, 0, 0})
      .AddEuler(1.3f, {-22, 0, 0});
  c->Track("model/Seg1/Seg2/Seg3").AddEuler(0, {-32, 0, 0}).AddEuler(0.35f, {12, 0, 0}).AddEuler(0.55f, {-4, 0, 0})
      .AddEuler(0.95f, {-4, 0, 0}).AddEuler(1.3f, {-32, 0, 0});
  c->Track("model/Seg1/Seg2/Seg3/Seg4").AddEuler(0, {-42, 0, 0}).AddEuler(0.35f, {16, 0, 0}).AddEuler(0.55f, {6, 0, 0})
      .AddEuler(0.95f, {4, 0, 0}).AddEuler(1.3f, {-42, 0, 0});
  // The event time is a fraction of the clip, not seconds: 0.55 / 1.3 is about 0.42. It has to
  // follow the 0.55 keys above, or the hit would no longer coincide with the landing.
  c->AddEvent(game::Octopus::hitGroundEvent, 0.55f / 1.3f);
  return c;
}

void BuildLavaRain(GameObject* mapObject, game::Map* map) {
  // The drop points below are relative to this object. With it at z = 5, their local -7 to 2
  // becomes -2 to 7 on the map.
  GameObject* g = Node("LavaRain", mapObject->transform(), {0, kRainHeight, 5});
  // Twenty drop points over the middle and the enemies' half of the field, taken in a scattered order.
  const float xs[5] = {-6, -3, 0, 3, 6}, zs[4] = {-7, -4, -1, 2};
  for (int i = 0; i < 20; ++i) {
    // 7 and 20 share no factor, so k takes each value from 0 to 19 exactly once and no point is
    // repeated. For example i = 1 gives k = 7, which is column 2 and row 1, or x = 0, z = -4; i =
    // 2 gives k = 14, or x = 6, z = -1. A step that shares a factor with 20 would repeat some
    // points and skip others.
    int k = (i * 7) % 20;
    Node(("dropPoint" + std::to_string(i)).c_str(), g->transform(), {xs[k % 5], 0, zs[k / 5]});
  }
  auto* rain = g->AddComponent<game::LavaRain>();
  // Uses the name registered by RegisterSkillPrefabs, so the two strings must stay the same.
  rain->bulletTemplate = engine::Resources::LoadPrefab("Skills/LavaDrop");
  // Mostly straight down with a slight slant: over the 12 units of kRainHeight a drop drifts about
  // 1.4 in x and 1 in z away from its drop point.
  rain->direction = {0.12f, -1, 0.08f};
  auto* impulse = g->AddComponent<engine::ImpulseSource>();
  impulse->settings.sustainTime = 0.05f;
  impulse->settings.decayTime = 0.3f;
  rain->impulseSource = impulse;
  map->LavaRain = rain;
}

void BuildOctopus(GameObject* mapObject, game::Map* map) {
  GameObject* g = Node("Octopus", mapObject->transform(), {0, 0, kOctopusZ});
  auto* octopus = g->AddComponent<game::Octopus>();
  // Static, so the clip is built once and shared by all five tentacles and by any later octopus.
  // Changing it through one of them would change it for the rest.
  static const engine::ClipPtr strike = TentacleStrike();
  octopus->attackClip = engine::ClipTransition(strike, 0);
  // Five tentacles across the back of the field, each turned to strike towards its middle.
  const float xs[5] = {-6.5f, -3.2f, 0, 3.2f, 6.5f};
  for (int i = 0; i < 5; ++i) {
    // Tentacles 2 and 4 stand 0.8 further back, which staggers the row.
    const float z = (i % 2) ? 0.8f : 0.0f;
    GameObject* t = Node(("Tentacle" + std::to_string(i + 1)).c_str(), g->transform(), {xs[i], 0, z});
    // The yaw is the angle from the map's origin out to the tentacle, hence kOctopusZ is added to
    // the local z. The first one, at x = -6.5 and z = 0, gets atan2(-6.5, 9), about -36 degrees,
    // and the middle one gets 0.
    t->transform()->SetLocalEulerAngles({0, std::atan2(xs[i], kOctopusZ + z) * engine::math::Rad2Deg, 0});
    // A stouter arm than the gallery's: the strike clip animates the segments under "model".
    GameObject* model = Node("model", t->transform());
    // The scale sits on this inner node, so the position and yaw of the tentacle object above it
    // stay independent of the model's proportions.
    model->transform()->SetLocalScale({1.7f, 1.15f, 1.7f});
    BuildTentacle(*model);
    // The player goes on the tentacle object and not on "model", because the clip's paths begin
    // with "model/".
    auto* player = t->AddComponent<engine::AnimationPlayer>();
    octopus->tentacles.emplace_back(player);
  }
  octopus->appearFx = AddEffect(*g, "appearFx", InkSplashEffect, {0, 0.3f, -2});
  auto* impulse = g->AddComponent<engine::ImpulseSource>();
  impulse->defaultVelocity = {0, -1.2f, 0};
  octopus->impulseSource = impulse;
  map->Octopus = octopus;
}

// --- The pick popup ---

GameObject* Pill(const char* name, Transform* parent, Color color) {
  // The corner value 38 is half of the 76 height, which rounds the ends fully.
  GameObject* g = Deco(name, parent, {0.5f, 0.5f}, {0, 0}, {250, 76}, color, 38);
  return g;
}

// Creates the art first and then the UISkill that refers to it. Children are added from back to
// front: rim, icon disc, icon, cooldown disc, and then the texts and pills.
game::UISkill* BuildSkillButton(const char* name, Transform* parent, Vec2 position) {
  GameObject* root = UiBox(name, parent, {0.5f, 0.5f}, position, kSkillButtonSize, Color::FromHex(0x1d3557), 60);
  Transform* t = root->transform();
  Deco("rim", t, {0.5f, 0.5f}, {0, 0}, {kSkillButtonSize.x - 24, kSkillButtonSize.y - 24}, Color::FromHex(0x2b4c7e), 50);
  Deco("iconBack", t, {0.5f, 0.5f}, {0, 56}, {236, 236}, kCream, 0, "circle");
  GameObject* icon = Deco("iconImage", t, {0.5f, 0.5f}, {0, 56}, {160, 160}, Color::White(), 0, "drop");
  GameObject* cool = Deco("coolDownImage", t, {0.5f, 0.5f}, {0, 56}, {236, 236}, {0.04f, 0.07f, 0.16f, 0.72f}, 0, "circle");
  auto* coolImage = cool->GetComponent<engine::Image>();
  // A radial fill lets one number decide how much of the dark disc shows. It starts at 0, so the
  // icon is uncovered until fillAmount is raised.
  coolImage->type = engine::ImageType::Filled;
  coolImage->fillMethod = engine::FillMethod::Radial360;
  coolImage->fillOrigin = 2;
  coolImage->fillAmount = 0;
  engine::Text* skillName = UiText("skillNameText", t, {0.5f, 0.5f}, {0, -100}, {300, 64}, "", 50);

  // This group and infoGroup below take the same rectangle, and inside infoGroup the coin and ad
  // pills overlap as well. All are left active here and handed to UISkill separately, so showing
  // more than one at a time would draw them over each other.
  GameObject* select = GameObject::CreateUI("selectGroup", t);
  select->SetLayer(foundation::Layers::UI);
  select->rectTransform()->Place({0.5f, 0.5f}, {0, -160}, {250, 76});
  UiText("label", Pill("pill", select->transform(), kGreen)->transform(), {0.5f, 0.5f}, {0, 0}, {250, 76}, "FREE", 48);

  GameObject* info = GameObject::CreateUI("infoGroup", t);
  info->SetLayer(foundation::Layers::UI);
  info->rectTransform()->Place({0.5f, 0.5f}, {0, -160}, {250, 76});
  GameObject* coins = Pill("coinGroup", info->transform(), Color::FromHex(0xf7a325));
  Deco("coinIcon", coins->transform(), {0, 0.5f}, {44, 0}, {60, 60}, kGold, 0, "coin");
  engine::Text* price = UiText("priceText", coins->transform(), {0.5f, 0.5f}, {26, 0}, {170, 76}, "100", 50);
  GameObject* ads = Pill("adsGroup", info->transform(), kGreen);
  Deco("videoIcon", ads->transform(), {0, 0.5f}, {48, 0}, {66, 66}, Color::White(), 0, "video");
  UiText("label", ads->transform(), {0.5f, 0.5f}, {26, 0}, {170, 76}, "AD", 50);

  auto* button = root->AddComponent<engine::Button>();
  auto* skill = root->AddComponent<game::UISkill>();
  skill->button = button;
  skill->iconImage = icon->GetComponent<engine::Image>();
  skill->coolDownImage = coolImage;
  skill->skillNameText = skillName;
  skill->priceText = price;
  skill->coinGroup = coins;
  skill->adsGroup = ads;
  skill->infoGroup = info;
  skill->selectGroup = select;
  return skill;
}

// Makes an empty rectangle that marks where a button goes on the battle screen. It is anchored to
// the bottom centre, so it keeps its height above the edge on any screen height, and x is the
// offset from the middle.
engine::RectTransform* Place(const char* name, Transform* parent, float x) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->SetLayer(foundation::Layers::UI);
  g->rectTransform()->Place({0.5f, 0}, {x, kPlacedY}, kSkillButtonSize);
  g->transform()->SetLocalScale(Vec3(kPlacedScale));
  return g->rectTransform();
}
}  // namespace

// Stores builder functions under names; the builders themselves are not called here.
void RegisterSkillPrefabs() {
  engine::Resources::RegisterPrefab("Skills/LavaDrop", BuildLavaDropPrefab);
  engine::Resources::RegisterPrefab("Fx/IceCrytal", BuildIceCrystalPrefab);
  engine::Resources::RegisterPrefab("Skills/Bomb", BuildBombPrefab);
}

void BuildSkillEffects(GameObject* mapObject, game::Map* map) {
  BuildLavaRain(mapObject, map);
  BuildOctopus(mapObject, map);
}

game::SkillPopup* BuildSkillPopup(Transform* uiParent) {
  // The manager gets its own object with no parent, so it does not depend on the popup, which is
  // switched off at the end.
  Node("SkillManager", nullptr)->AddComponent<game::SkillManager>();

  GameObject* root = GameObject::CreateUI("SkillPopup", uiParent);
  root->SetLayer(foundation::Layers::UI);
  root->rectTransform()->Stretch();
  GameObject* background = GameObject::CreateUI("background", root->transform());
  Transform* panel = PopupFrame(background, {960, 1080}, Color::FromHex(0x7b2cbf), "SKILLS!");
  // The group covers the frame only. The buttons and their places are children of root, so fading
  // this group leaves a picked button visible.
  auto* shade = background->AddComponent<engine::CanvasGroup>();
  UiText("hint", panel, {0.5f, 1}, {0, -225}, {860, 70}, "Tap a skill to take it free", 46, kInk, Color::Clear());

  auto* popup = root->AddComponent<game::SkillPopup>();
  popup->background = shade;
  if (Transform* title = panel->Find("ribbon/title")) popup->titleText = title->gameObject()->GetComponent<engine::Text>();
  // A single claimed skill uses the centred place, and a pair uses the two at -115 and 115.
  popup->placedOneTransform = Place("placedOneTransform", root->transform(), 0);
  popup->skill1placedTransform = Place("skill1placedTransform", root->transform(), -kPlacedGap / 2);
  popup->skill2placedTransform = Place("skill2placedTransform", root->transform(), kPlacedGap / 2);
  // The centres are 430 apart and each button is 320 wide, which leaves a gap of 110 between them.
  popup->skill1Button = BuildSkillButton("skill1Button", root->transform(), {-215, 40});
  popup->skill2Button = BuildSkillButton("skill2Button", root->transform(), {215, 40});
  UiText("bothHint", panel, {0.5f, 0}, {0, 300}, {860, 60}, "or take both with one video", 40, Color::FromHex(0x51657d), Color::Clear());
  popup->pickAllSkillButton = UiButton("pickAllSkillButton", root->transform(), {0.5f, 0.5f}, {0, -370}, {660, 160},
                                       kGreen, "TAKE BOTH", 64, "video");
  // Hidden only once every child and reference is in place.
  root->SetActive(false);
  return popup;
}

}  // namespace content
