#include "game/content/BattleScene.h"

#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/effects/DamageNumbers.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "game/content/AdContent.h"
#include "game/content/ArtBattlefield.h"
#include "game/content/ArtEffects.h"
#include "game/content/ArtProps.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/battle/BattleCameraManager.h"
#include "game/battle/BattleSwipeView.h"
#include "game/battle/Cage.h"
#include "game/battle/FogSetting.h"
#include "game/battle/FxController.h"
#include "game/battle/Gameplay.h"
#include "game/battle/GameplayStates.h"
#include "game/battle/LookAtCamera3D.h"
#include "game/battle/Map.h"
#include "game/battle/PlacePattern.h"
#include "game/battle/Slot.h"
#include "game/battle/SlotManager.h"
#include "game/battle/TextDamageManager.h"
#include "game/battle/ThemeController.h"
#include "game/data/Profile.h"
#include "game/battle/UnitManager.h"
#include "game/battle_ui/DebugDisplays.h"
#include "game/content/EconomyUi.h"
#include "game/content/SceneAudio.h"
#include "game/flow/SoundButtons.h"
#include "game/battle_ui/GameplayUI.h"
#include "game/merge/CardGrid.h"
#include "game/battle_ui/UIBattleHeroItem.h"
#include "game/battle_ui/UiVsPower.h"
#include "game/battle_ui/VsHealthBarUI.h"
#include "game/content/BackKeys.h"
#include "game/content/BattlePopups.h"
#include "game/content/BattleUi.h"
#include "game/content/BattleUnits.h"
#include "game/content/EnemyPrefabs.h"
#include "game/content/LoadingOverlay.h"
#include "game/foundation/Layers.h"
#include "game/rewards/LosePopup.h"
#include "game/rewards/WinPopup.h"
#include "game/content/SkillContent.h"
#include "game/content/TutorialContent.h"
#include "game/rewards/Popup.h"
#include "game/skills/SkillPopup.h"

#include <array>
#include <string>

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

constexpr int kUiLayer = foundation::Layers::UI;
constexpr float kHeroRowZ = -5;
constexpr float kEnemyRowZ = 5;
constexpr float kRowSpacing = 2.2f;
// The sixth place of each side, off its row along the field (+z, towards the enemies). The sixth hero
// stands in front of the heroes' row, in the open field the preparation screen shows above the cards;
// the sixth enemy behind the enemies' row, between the two middle ones, so the wave comes on as one
// line. An enemy in front of its row (a lone vanguard) made six against six plainly harder than five
// against five at the same power.
constexpr Vec3 kSixthHero = {0, 0, 2.2f};
constexpr Vec3 kSixthEnemy = {-1.1f, 0, 2.2f};

GameObject* Obj(const char* name, Transform* parent, Vec3 position = {0, 0, 0}) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->SetLocalPosition(position);
  return g;
}

engine::MeshPtr BoxMesh(const Vec3& size, const Color& color, const char* name) {
  engine::MeshBuilder b;
  b.SetColor(color);
  b.Box(size);
  return b.Build(name);
}

using battleui::UiBox;

engine::Text* UiText(const char* name, Transform* parent, const std::string& s, float size) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->SetLayer(kUiLayer);
  g->rectTransform()->Stretch();
  auto* t = g->AddComponent<engine::Text>();
  t->text = s;
  t->fontSize = size;
  t->bold = true;
  t->outlineColor = {0, 0, 0, 0.55f};
  return t;
}

engine::Button* UiButton(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color, const char* label) {
  GameObject* g = UiBox(name, parent, anchor, pos, size, color, 40);
  UiText("label", g->transform(), label, 52);
  return g->AddComponent<engine::Button>();
}

engine::TextMesh* Label3D(const char* name, Transform* parent, Vec3 position, const std::string& text, float size) {
  GameObject* g = Obj(name, parent, position);
  auto* t = g->AddComponent<engine::TextMesh>();
  t->text = text;
  t->fontSize = size;
  return t;
}

engine::ParticleEffect* Effect(const char* name, Transform* parent, Color color, int burst) {
  GameObject* g = Obj(name, parent);
  auto* p = g->AddComponent<engine::ParticleEffect>();
  p->settings.burst = burst;
  p->settings.rate = 0;
  p->settings.duration = 0.5f;
  p->settings.startColor = color;
  return p;
}

engine::VirtualCamera* Shot(const char* name, Transform* parent, game::CameraBattleType type, Vec3 position, Vec3 euler, float fov,
                            int priority) {
  GameObject* g = Obj(name, parent, position);
  g->transform()->SetEulerAngles(euler);
  auto* vc = g->AddComponent<engine::VirtualCamera>();
  vc->fieldOfView = fov;
  vc->priority = priority;
  g->AddComponent<game::BattleCamera>()->type = type;
  return vc;
}

// Across a row from the middle out (0, left, right, further left, ...), so a wave of one or two stands
// in the middle. Five fill the row from edge to edge of the picture; a sixth stands off the row at
// `sixth` from its middle.
Vec3 RowPoint(int i, float z, float spacing, Vec3 sixth) {
  if (i >= 5) return {sixth.x, 0, z + sixth.z};
  float step = static_cast<float>((i + 1) / 2) * spacing;
  return {i == 0 ? 0.0f : (i % 2 == 1 ? -step : step), 0, z};
}

void AddPoints(game::PlacePattern* pattern, float z, int count, float spacing, Vec3 sixth) {
  for (int i = 0; i < count; ++i) {
    GameObject* p = Obj(("point" + std::to_string(i)).c_str(), pattern->transform(), RowPoint(i, z, spacing, sixth));
    pattern->points.emplace_back(p->transform());
  }
}

void BuildHeroCardPrefab(GameObject& root) {
  root.SetLayer(kUiLayer);
  root.rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {220, 280});
  auto* bg = root.AddComponent<engine::Image>();
  bg->color = Color::White();  // tinted with the hero's rank colour by the card
  bg->cornerRadius = 28;
  root.AddComponent<engine::Button>();
  root.AddComponent<game::SoundClickButton>();
  root.AddComponent<engine::CanvasGroup>();
  GameObject* inner = UiBox("inner", root.transform(), {0.5f, 0.5f}, {0, 18}, {192, 200}, {1, 1, 1, 0.35f}, 24);
  inner->GetComponent<engine::Image>()->raycastTarget = false;
  // The model stands on a stage turned to face the player, in front of the card; the card tweens its
  // holder between 0 and 0.7 and sets the model to 0.2, which this stage makes about 200 px tall.
  GameObject* stage = GameObject::Create("stage", root.transform());
  stage->SetLayer(kUiLayer);
  stage->transform()->SetLocalPosition({0, -55, -160});
  stage->transform()->SetLocalEulerAngles({-8, 200, 0});
  stage->transform()->SetLocalScale(Vec3(800));
  GameObject* holder = GameObject::Create("holder", stage->transform());
  holder->SetLayer(kUiLayer);
  holder->transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
  GameObject* plate = UiBox("powerPlate", root.transform(), {0.5f, 0}, {0, 34}, {196, 54}, {0.14f, 0.2f, 0.29f, 0.88f}, 27);
  plate->GetComponent<engine::Image>()->raycastTarget = false;
  engine::Text* power = UiText("powerText", plate->transform(), "0", 38);
  power->rectTransform()->Stretch();
  GameObject* numberText = GameObject::CreateUI("numberText", root.transform());
  auto* number = numberText->AddComponent<engine::Text>();
  GameObject* newIcon = UiBox("newIcon", root.transform(), {1, 1}, {-30, -30}, {50, 50}, Color::FromHex(0xff5252), 25);
  auto* card = root.AddComponent<game::UIBattleHeroItem>();
  card->holder = holder->transform();
  card->powerText = power;
  card->numberText = number;
  card->newIcon = newIcon;
  card->bgImage = bg;
}

void BuildCagePrefab(GameObject& root) {
  BuildCage(root);
  auto* cage = root.AddComponent<game::Cage>();
  cage->holder = root.transform()->Find("holder");
  // The bars fly apart when the cage breaks: each is a body of its own, held still until then.
  for (int i = 1;; ++i) {
    Transform* bar = root.transform()->Find("Bar" + std::to_string(i));
    if (!bar) break;
    auto* rb = bar->gameObject()->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    auto* box = bar->gameObject()->AddComponent<engine::BoxCollider>();
    box->SetSize({0.1f, 1.7f, 0.1f});
    box->SetCenter({0, 0.85f, 0});
    cage->ribs.emplace_back(rb);
  }
  if (Transform* help = root.transform()->Find("emojiHelp")) {
    help->gameObject()->AddComponent<game::LookAtCamera3D>();
    cage->emojiHelp = help->gameObject();
  }
  if (Transform* level = root.transform()->Find("levelUnlock")) cage->levelUnlock = level->gameObject();
  if (Transform* text = root.transform()->Find("unlockLevelText")) cage->unlockLevelText = text->gameObject()->GetComponent<engine::TextMesh>();
}

void RegisterPrefabs() {
  RegisterProjectilePrefabs();
  RegisterBattleHeroPrefabs();
  RegisterEnemyPrefabs();
  engine::Resources::RegisterPrefab("Cage", BuildCagePrefab);
  engine::Resources::RegisterPrefab("BattleUI/UIBattleHeroItem", BuildHeroCardPrefab, true);
  engine::Resources::RegisterPrefab("debugDamageHp", [](GameObject& root) {
    auto* label = root.AddComponent<game::DebugDamageAndHp>();
    label->damageText = Label3D("damageText", root.transform(), {0, 2.9f, 0}, "", 0.3f);
    label->hpText = Label3D("hpText", root.transform(), {0, 2.6f, 0}, "", 0.3f);
  });
  engine::Resources::RegisterPrefab("Fx/Coin", [](GameObject& root) {
    auto* p = root.AddComponent<engine::ParticleEffect>();
    p->settings.burst = 8;
    p->settings.rate = 0;
    p->settings.startColor = Color::FromHex(0xffd54f);
  });
  engine::Resources::RegisterPrefab("Fx/Health", [](GameObject& root) { HealEffect(root.AddComponent<engine::ParticleEffect>()->settings); });
  RegisterSkillPrefabs();
}

void BuildSlots(game::SlotManager* manager, game::PlacePattern* pattern) {
  const auto& levels = kSlotUnlockLevels;
  static const engine::MeshPtr pad = BoxMesh({1.6f, 0.05f, 1.6f}, Color::FromHex(0x4fc3f7), "slotPad");
  static const engine::MeshPtr lockPad = BoxMesh({1.6f, 0.05f, 1.6f}, Color::FromHex(0x546e7a), "slotLocked");
  for (size_t i = 0; i < levels.size(); ++i) {
    Vec3 at = RowPoint(static_cast<int>(i), kHeroRowZ, kRowSpacing, kSixthHero);
    GameObject* g = Obj(("slot" + std::to_string(i)).c_str(), manager->transform(), {at.x, 0.03f, at.z});
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize({1.6f, 0.1f, 1.6f});
    box->SetIsTrigger(true);
    GameObject* lockGroup = Obj("lockGroup", g->transform());
    lockGroup->AddComponent<engine::MeshRenderer>()->mesh = lockPad;
    GameObject* unlockGroup = Obj("unlockGroup", g->transform());
    unlockGroup->AddComponent<engine::MeshRenderer>()->mesh = pad;
    auto* slot = g->AddComponent<game::Slot>();
    slot->AlawaysUnlock = i < 2;
    slot->LevelForUnlock = levels[i];
    slot->lockGroup = lockGroup;
    slot->unlockGroup = unlockGroup;
    slot->levelLockText = Label3D("levelLockText", lockGroup->transform(), {0, 0.6f, 0}, "", 0.4f);
    // The video sign stands where the level label stands; the slot shows one of the two.
    GameObject* ads = Obj("adsIcon", g->transform(), {0, 0.6f, 0});
    auto* adsText = ads->AddComponent<engine::TextMesh>();
    adsText->text = "AD";
    adsText->fontSize = 0.45f;
    adsText->color = Color::FromHex(0xffd54f);
    slot->adsIcon = ads;
    slot->unlockFx = Effect("unlockFx", g->transform(), Color::FromHex(0xfff176), 16);
    slot->placeFx = Effect("placeFx", g->transform(), Color::FromHex(0x81d4fa), 10);
    manager->slots.emplace_back(slot);
    if (pattern) pattern->points.emplace_back(g->transform());
  }
}
}  // namespace

void BuildBattleScene(const BattleSceneOptions& options) {
  engine::Physics::SetLayerCollision(foundation::Layers::BULLET, foundation::Layers::BULLET, false);

  // Camera and light.
  GameObject* cam = Obj("Main Camera", nullptr, {0, 14, -17});
  cam->SetTag("MainCamera");
  cam->transform()->LookAt({0, 0, 1});
  cam->AddComponent<engine::Camera>()->fieldOfView = 50;
  cam->AddComponent<engine::CameraBrain>();
  GameObject* light = Obj("Directional Light", nullptr, {0, 10, 0});
  light->transform()->SetEulerAngles({50, -30, 0});
  light->AddComponent<engine::Light>()->intensity = ThemeSettings(0).lightIntensity;

  // Ground: walkable, and the floor projectiles vanish on.
  GameObject* ground = Obj("Ground", nullptr);
  ground->SetLayer(foundation::Layers::GROUND);
  ground->AddComponent<engine::PlaneCollider>();
  engine::NavMeshSource::AddGround(ground, engine::NavMeshSource::Shape::Plane, {options.fieldSize, 0, options.fieldSize});

  // Map with its themes.
  GameObject* mapObject = Obj("Map", nullptr);
  auto* map = mapObject->AddComponent<game::Map>();
  GameObject* themes = Obj("ThemeController", mapObject->transform());
  auto* theme = themes->AddComponent<game::ThemeController>();
  // Only the level's theme is built now (a few hundred parts each); another is built when chosen.
  const int ownTheme = game::Profile::HasInstance()
                           ? game::ThemeController::ThemeIndex(game::Profile::Instance()->UserData().Level,
                                                              kBattlefieldThemeCount, theme->numberOfOneTheme)
                           : -1;
  theme->buildMap = [](GameObject& map, int i) { BuildBattlefield(map, i); };
  for (int i = 0; i < kBattlefieldThemeCount; ++i) {
    GameObject* t = Obj(("map" + std::to_string(i)).c_str(), themes->transform());
    const bool buildNow = ownTheme < 0 || i == ownTheme;
    if (buildNow) BuildBattlefield(*t, i);
    theme->built.push_back(buildNow);
    // Each theme brings its own light and fog; only the active map's settings are live.
    ApplyThemeSettings(i, *t->AddComponent<engine::RenderSettings>());
    t->SetActive(i == 0);
    theme->maps.emplace_back(t);
  }
  Obj("FogSetting", mapObject->transform())->AddComponent<game::FogSetting>();
  GameObject* enemyPatternObject = Obj("enemyPlacePattern", mapObject->transform());
  auto* enemyPattern = enemyPatternObject->AddComponent<game::PlacePattern>();
  AddPoints(enemyPattern, kEnemyRowZ, static_cast<int>(kSlotUnlockLevels.size()), kRowSpacing, kSixthEnemy);
  map->enemyPlacePattern = enemyPattern;
  GameObject* playerPatternObject = Obj("playerPlacePattern", mapObject->transform());
  auto* playerPattern = playerPatternObject->AddComponent<game::PlacePattern>();
  map->playerPlacePattern = playerPattern;
  GameObject* enemySum = Obj("enemySumPower", mapObject->transform(), {0, 3.5f, kEnemyRowZ + 1});
  Label3D("text", enemySum->transform(), {0, 0, 0}, "0", 0.55f);
  // Above the sixth slot, in the open field between the sides: over the row it would hide the heroes.
  GameObject* playerSum = Obj("playerSumPower", mapObject->transform(), {0, 3.0f, kHeroRowZ + kSixthHero.z - 0.2f});
  // Shown once a hero stands on the row: a bare 0 over empty slots says nothing.
  Label3D("text", playerSum->transform(), {0, 0, 0}, "0", 0.55f)->gameObject()->SetActive(false);
  map->enemySumPower = enemySum;
  map->playerSumPower = playerSum;
  // Behind the enemy row on the right, inside the picture with its level tag.
  map->cagePoint = Obj("cagePoint", mapObject->transform(), {5.6f, 0, kEnemyRowZ + 3})->transform();
  BuildSkillEffects(mapObject, map);

  // Managers.
  Obj("UnitManager", nullptr)->AddComponent<game::UnitManager>();
  GameObject* fxObject = Obj("FxController", nullptr);
  auto* fx = fxObject->AddComponent<game::FxController>();
  fx->coinFx = engine::Resources::LoadPrefab("Fx/Coin");
  fx->healthFx = engine::Resources::LoadPrefab("Fx/Health");
  fx->iceCrytal = engine::Resources::LoadPrefab("Fx/IceCrytal");
  GameObject* textObject = Obj("TextDamageManager", nullptr);
  auto* text = textObject->AddComponent<game::TextDamageManager>();
  text->damageMeshText = Obj("damageMeshText", textObject->transform())->AddComponent<engine::DamageNumbers>();
  text->regenMeshText = Obj("regenMeshText", textObject->transform())->AddComponent<engine::DamageNumbers>();

  // Camera shots. The battle shot follows battleLookPoint, which stays on the field's centre until the
  // victory moves it onto a hero; the shot glides there while it zooms.
  GameObject* lookPoint = Obj("battleLookPoint", nullptr);
  GameObject* shots = Obj("BattleCameraManager", nullptr);
  engine::VirtualCamera* playerView = Shot("playerViewCamera", shots->transform(), game::CameraBattleType::BattleFarView,
                                           {0, 19, -21}, {40, 0, 0}, 50, 10);
  engine::VirtualCamera* battleView = Shot("battleCamera", shots->transform(), game::CameraBattleType::Battle, {0, 18, -18},
                                           {45, 0, 0}, 55, 20);
  battleView->follow = lookPoint->transform();
  battleView->followOffset = {0, 18, -18};
  battleView->followDamping = 0.8f;
  engine::VirtualCamera* rescueView = Shot("recuseCamera", shots->transform(), game::CameraBattleType::CollectPet, {3.8f, 5.0f, 2.0f},
                                           {30, 15, 0}, 50, 30);
  shots->AddComponent<game::BattleCameraManager>();
  // A drag pans the battle shot within these bounds (x across, the box's height along the field),
  // so the fight never leaves the picture. The box is far from the field: nothing meets it.
  GameObject* panBounds = Obj("cameraBounds", nullptr, {0, -18, -200});
  auto* panBox = panBounds->AddComponent<engine::BoxCollider>();
  panBox->SetSize({11.6f, 16, 1});
  panBox->SetIsTrigger(true);
  battleView->gameObject()->AddComponent<game::BattleSwipeView>()->cameraBounds = panBox;

  // Slots (their positions are the heroes' place pattern).
  GameObject* slotObject = Obj("SlotManager", nullptr);
  auto* slots = slotObject->AddComponent<game::SlotManager>();
  BuildSlots(slots, playerPattern);

  // Preparation screen and HUD.
  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->SetLayer(kUiLayer);
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::Canvas>();
  Transform* root = canvas->transform();
  GameObject* uiObject = GameObject::CreateUI("GameplayUI", root);
  uiObject->rectTransform()->Stretch();
  GameObject* levelBox = UiBox("levelPanel", uiObject->transform(), {0.5f, 1}, {0, -90}, {300, 90}, Color::FromHex(0x1d3557), 30);
  engine::Text* textLevel = UiText("textLevel", levelBox->transform(), "Level 1", 52);

  GameObject* heroUIGroup = GameObject::CreateUI("heroUIGroup", uiObject->transform());
  // The bottom edge belongs to the banner (60 dp: 165 canvas units on a phone-shaped screen).
  heroUIGroup->rectTransform()->Stretch(0, 165, 0, 0);
  GameObject* selectGroup = UiBox("UiSelectHeroGroup", heroUIGroup->transform(), {0.5f, 0}, {0, 220}, {1040, 340}, Color{0, 0, 0, 0.35f}, 30);
  auto* selectCanvasGroup = selectGroup->AddComponent<engine::CanvasGroup>();
  GameObject* holder = GameObject::CreateUI("uiHeroHolder", selectGroup->transform());
  holder->rectTransform()->Stretch(20, 20, 20, 20);
  // Cards in a row that closes up as they are placed, shrinking when there are more than fit.
  auto* row = holder->AddComponent<game::CardGrid>();
  row->cellSize = {220, 280};
  row->spacing = {16, 16};
  row->maxColumns = 4;
  // From about eight heroes on the cards keep a readable size and the row scrolls sideways.
  row->minScale = 0.75f;
  row->horizontal = true;
  GameObject* tpl = engine::Instantiate(*engine::Resources::LoadPrefab("BattleUI/UIBattleHeroItem"), holder->transform());
  tpl->SetName("UIBattleHeroItem");
  tpl->SetActive(false);
  // The pick counter is a badge on the card area's top edge, clear of the slot row above it, and goes
  // with the cards once every pick is made.
  GameObject* counterBadge = UiBox("pickCounterBadge", selectGroup->transform(), {0.5f, 1}, {0, -6}, {170, 64},
                                   Color::FromHex(0x1d3557), 32);
  engine::Text* counter = UiText("characterSelectText", counterBadge->transform(), "0/0", 44);
  // REPICK on the left, FIGHT filling the rest of the row with a gap between them.
  engine::Button* fight = UiButton("fightButton", heroUIGroup->transform(), {1, 0}, {-340, 160}, {600, 150},
                                   Color::FromHex(0xf7b733), "FIGHT");
  engine::Button* repick = UiButton("repickButton", heroUIGroup->transform(), {0, 0}, {175, 160}, {270, 120},
                                    Color::FromHex(0x5c7cfa), "REPICK");
  engine::Button* back = UiButton("backButton", heroUIGroup->transform(), {0, 1}, {110, -90}, {140, 100},
                                  Color::FromHex(0x495057), "<");
  back->gameObject()->AddComponent<engine::CanvasGroup>();

  // Whose power is which: each figure under its side's name, in its side's bar colour, VS between.
  GameObject* vsPower = UiBox("uiVsPower", uiObject->transform(), {0.5f, 1}, {0, -230}, {760, 130}, Color{0, 0, 0, 0.4f}, 30);
  auto* power = vsPower->AddComponent<game::UiVsPower>();
  engine::Text* yours = UiText("playerPowerLabel", vsPower->transform(), "YOUR POWER", 28);
  yours->rectTransform()->Place({0.25f, 1}, {0, -26}, {320, 40});
  yours->color = Color::FromHex(0x8ce99a);
  engine::Text* theirs = UiText("enemyPowerLabel", vsPower->transform(), "ENEMY POWER", 28);
  theirs->rectTransform()->Place({0.75f, 1}, {0, -26}, {320, 40});
  theirs->color = Color::FromHex(0xffa8a8);
  UiText("vsLabel", vsPower->transform(), "VS", 40)->color = Color::FromHex(0xffd43b);
  power->playerPowerText = UiText("playerPowerText", vsPower->transform(), "0", 48);
  power->playerPowerText->rectTransform()->Place({0.25f, 0}, {0, 44}, {320, 70});
  power->enemyPowerText = UiText("enemyPowerText", vsPower->transform(), "0", 48);
  power->enemyPowerText->rectTransform()->Place({0.75f, 0}, {0, 44}, {320, 70});

  GameObject* bars = GameObject::CreateUI("VsHealthBarUI", uiObject->transform());
  bars->rectTransform()->Stretch();
  bars->AddComponent<engine::CanvasGroup>();
  GameObject* playerPanel = UiBox("PlayerRecttransform", bars->transform(), {0, 1}, {270, -300}, {480, 60}, Color{0, 0, 0, 0.5f}, 20);
  GameObject* enemyPanel = UiBox("EnemyRecttransform", bars->transform(), {1, 1}, {-270, -300}, {480, 60}, Color{0, 0, 0, 0.5f}, 20);
  GameObject* hidePlayer = GameObject::CreateUI("hidePlayerRecttransform", bars->transform());
  hidePlayer->rectTransform()->Place({0, 1}, {-300, -300}, {480, 60});
  GameObject* hideEnemy = GameObject::CreateUI("hideEnemyRecttransform", bars->transform());
  hideEnemy->rectTransform()->Place({1, 1}, {300, -300}, {480, 60});
  auto fillBar = [](const char* name, Transform* parent, Color color) {
    GameObject* g = UiBox(name, parent, {0.5f, 0.5f}, {0, 0}, {460, 44}, color, 16);
    auto* img = g->GetComponent<engine::Image>();
    img->type = engine::ImageType::Filled;
    img->fillMethod = engine::FillMethod::Horizontal;
    return img;
  };
  auto* hud = bars->AddComponent<game::VsHealthBarUI>();
  hud->playerHealthYellow = fillBar("playerHealthYellow", playerPanel->transform(), Color::FromHex(0xffd43b));
  hud->playerHealthBar = fillBar("playerHealthBar", playerPanel->transform(), Color::FromHex(0x40c057));
  hud->enemyHealthYellow = fillBar("enemyHealthYellow", enemyPanel->transform(), Color::FromHex(0xffd43b));
  hud->enemyHealthBar = fillBar("enemyHealthBar", enemyPanel->transform(), Color::FromHex(0xfa5252));
  hud->PlayerRecttransform = playerPanel->rectTransform();
  hud->EnemyRecttransform = enemyPanel->rectTransform();
  hud->hidePlayerRecttransform = hidePlayer->rectTransform();
  hud->hideEnemyRecttransform = hideEnemy->rectTransform();

  // A designer's readout, shown only while debug is on.
  GameObject* debugTotals = GameObject::CreateUI("UITotalDamageHp", uiObject->transform());
  debugTotals->rectTransform()->Place({1, 0.5f}, {-120, 260}, {220, 80});
  auto* totals = debugTotals->AddComponent<game::UITotalDamageHp>();
  totals->damageText = UiText("damageText", debugTotals->transform(), "0", 24);
  totals->damageText->rectTransform()->Place({0.5f, 1}, {0, -20}, {220, 36});
  totals->hpText = UiText("hpText", debugTotals->transform(), "0", 24);
  totals->hpText->rectTransform()->Place({0.5f, 0}, {0, 20}, {220, 36});

  game::SkillPopup* skillPopup = BuildSkillPopup(uiObject->transform());
  auto [win, lose] = BuildBattlePopups(uiObject->transform());
  // The balance stays above the popups, and the victory's coins fly over everything into it.
  engine::RectTransform* coinIcon = nullptr;
  BuildCoinBar(root, {1, 1}, {-175, -90}, &coinIcon);
  BuildCoinCollect(root, {0, -130}, coinIcon);
  AddClickSounds(canvas);

  auto* ui = uiObject->AddComponent<game::GameplayUI>();
  ui->uiHeroHolder = holder->transform();
  ui->uiHeroItemTemplate = tpl->GetComponent<game::UIBattleHeroItem>();
  ui->characterSelectText = counter;
  ui->repickButton = repick;
  ui->fightButton = fight;
  ui->backButton = back;
  ui->playerLayer = foundation::Layers::PLAYER_MASK;
  ui->slotManager = slots;
  ui->uiVsPower = power;
  ui->SkillPopup = skillPopup;
  // The lava rain and the octopus shake the whole HUD.
  uiObject->AddComponent<game::ShakeUI>()->shakeRectTrasform = uiObject->rectTransform();
  ui->WinPopup = win;
  ui->LosePopup = lose;
  ui->UiSelectHeroGroup = selectCanvasGroup;
  ui->VsHealthBarUI = hud;

  BuildCoinManager(Obj("coinPoint", nullptr, {0, 2, kHeroRowZ})->transform());
  AddBackgroundMusic();

  // The state machine last: it sets the battle up when created, with everything above in place.
  GameObject* gameplayObject = Obj("Gameplay", nullptr);
  auto* gameplay = gameplayObject->AddComponent<game::Gameplay>();
  gameplay->textLevel = textLevel;
  gameplay->SlotManager = slots;
  auto* menu = Obj("GameplayMenu", gameplayObject->transform())->AddComponent<game::GameplayMenu>();
  menu->playerViewCamera = playerView->gameObject();
  menu->battleCamera = battleView->gameObject();
  menu->recuseCamera = rescueView->gameObject();
  menu->heroUIGroup = heroUIGroup;
  auto* playing = Obj("GameplayPlaying", gameplayObject->transform())->AddComponent<game::GameplayPlaying>();
  playing->battleCamera = battleView->gameObject();
  auto* winState = Obj("GameplayWin", gameplayObject->transform())->AddComponent<game::GameplayWin>();
  winState->battleCamera = battleView;
  winState->battleLookPoint = lookPoint->transform();
  // The popup comes while the camera still zooms in on the winner: the rewards are what the player waits for.
  winState->popuWinShowDelay = 0.6f;
  Obj("GameplayLose", gameplayObject->transform())->AddComponent<game::GameplayLose>();
  for (auto* state : {static_cast<engine::Behaviour*>(menu), static_cast<engine::Behaviour*>(playing),
                      static_cast<engine::Behaviour*>(winState)})
    state->SetEnabled(false);
  gameplayObject->transform()->Find("GameplayLose")->GetComponent<game::GameplayLose>()->SetEnabled(false);
  AddBattleBackKey(canvas, ui);
  AddBattleTutorial(root);

  AddAdManagers();
  EnsureLoadingOverlay();
}

void RegisterBattleContent() {
  RegisterPrefabs();
  engine::SceneManager::Get().Register("FightingGame", 2, [] { BuildBattleScene(); });
}

}  // namespace content
