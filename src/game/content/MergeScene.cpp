/*
 * Builds the merge screen in two stages: registration puts the card and portrait prefabs and the
 * scene builder under their names, and the scene builder later makes the 3D stage and the canvas
 * when the scene is loaded. The prefabs must be registered before the scene is built, because the
 * builder instantiates its hidden templates from them. The machines come first, then the screen
 * component and the state components, which are handed pointers to the same machines and buttons.
 * Popups, tutorials, sounds and ads are attached last, when what they refer to exists. Small
 * helpers at the top make the canvas boxes, labels and buttons that the rest is put together from.
 */
#include "game/content/MergeScene.h"
#include "game/content/ConsentScreens.h"

#include "game/content/AdContent.h"
#include "game/content/ArtMergeMachine.h"
#include "game/content/BackKeys.h"
#include "game/content/EconomyUi.h"
#include "game/content/LoadingOverlay.h"
#include "game/content/SaveNotice.h"
#include "game/content/RankScreen.h"
#include "game/content/SceneAudio.h"
#include "game/content/SettingsScreen.h"
#include "game/content/TutorialContent.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/data/GameTypes.h"
#include "game/flow/SettingPopup.h"
#include "game/flow/SoundButtons.h"
#include "game/foundation/Layers.h"
#include "game/merge/CardGrid.h"
#include "game/merge/DisplayHeroInfo.h"
#include "game/merge/MergeMachine.h"
#include "game/merge/MergeSceneUI.h"
#include "game/merge/MergeSuccess.h"
#include "game/merge/MergeTabs.h"
#include "game/merge/Place.h"
#include "game/merge/RenderController.h"
#include "game/merge/SkeletonGraphic.h"
#include "game/merge/SwipeRotate.h"
#include "game/merge/TabSelector.h"
#include "game/merge/UIAnimalItem.h"
#include "game/merge/UIHeroItem.h"
#include "game/rewards/RankPopup.h"
#include "game/rewards/RewardConfirmPopup.h"

#include <memory>
#include <string>

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Mat4;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using foundation::Layers;

// These names link RegisterMergeScene, which registers the builders, with BuildMergeScene, which
// loads the prefabs by the same constants.
constexpr const char* kAnimalCardPrefab = "MergeUI/AnimalCard";
constexpr const char* kHeroCardPrefab = "MergeUI/HeroCard";
constexpr const char* kPortraitRigPrefab = "MergeUI/PortraitRig";

const Color kInk = Color::FromHex(0x23324a);
const Color kCream = Color::FromHex(0xfdf6e3);
// Used for both the main camera's background and the fog, so distant parts of the sea floor fade
// toward the colour behind them. Giving the two different values would make the floor's far edge
// stand out.
const Color kSea = Color::FromHex(0x1f6fa8);

// The product applies to a point from right to left: scale, then rotation, then translation. A
// rock scaled by (1.4, 0.7, 1.0) is therefore flattened along its own axes before it is turned,
// and the move is affected by neither.
Mat4 At(Vec3 p, Vec3 euler = {0, 0, 0}, Vec3 s = {1, 1, 1}) {
  return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(engine::math::Euler(euler)) * glm::scale(Mat4(1.0f), s);
}

// --- UI helpers -------------------------------------------------------------------------------------

GameObject* Ui(const std::string& name, Transform* parent) {
  // The UI layer matters because the main camera's culling mask leaves it out. A null parent makes
  // a root object, which is how the Canvas itself is created.
  GameObject* g = GameObject::CreateUI(name, parent);
  g->SetLayer(Layers::UI);
  return g;
}

engine::Image* Box(GameObject* g, Color color, float radius = 0, const char* sprite = "") {
  auto* img = g->AddComponent<engine::Image>();
  img->color = color;
  img->cornerRadius = radius;
  img->sprite = sprite;
  return img;
}

// The position is that of the panel's centre, measured from the anchor. The card area, anchored to
// the bottom with y 440 and height 880, thus reaches from 0 to 880. The image is left able to take
// presses, so callers switch raycastTarget off for decorations that lie over a button.
GameObject* Panel(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color, float radius = 0,
                  const char* sprite = "") {
  GameObject* g = Ui(name, parent);
  g->rectTransform()->Place(anchor, pos, size);
  Box(g, color, radius, sprite);
  return g;
}

// Has no rect of its own: it stretches over the parent, so the parent's size decides where the
// text sits. Use PlacedLabel where the text needs its own place and size.
engine::Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Color color,
                    bool bold = true, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  GameObject* g = Ui(name, parent);
  g->rectTransform()->Stretch();
  auto* t = g->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  t->alignment = align;
  t->outlineColor = {0, 0, 0, 0.45f};
  return t;
}

engine::Text* PlacedLabel(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& text,
                          float fontSize, Color color) {
  GameObject* g = Ui(name, parent);
  g->rectTransform()->Place(anchor, pos, size);
  auto* t = g->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->bold = true;
  t->outlineColor = {0, 0, 0, 0.5f};
  return t;
}

// Sizes follow the button's height. For the 360 x 150 PLAY button the corner radius is 45, the
// icon is 82.5 square and centred 82.5 from the left edge, and the label is 360 - 90 = 270 wide
// and shifted 45 to the right. Without an icon the label fills the button, and with no text either
// no label is made, which leaves room for a caller to add its own picture.
engine::Button* ButtonBox(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                          const std::string& text, float fontSize, const char* icon = "") {
  GameObject* g = Panel(name, parent, anchor, pos, size, color, size.y * 0.3f);
  auto* b = g->AddComponent<engine::Button>();
  if (*icon) {
    GameObject* i = Panel("icon", g->transform(), {0, 0.5f}, {size.y * 0.55f, 0}, {size.y * 0.55f, size.y * 0.55f}, Color::White(), 0, icon);
    i->GetComponent<engine::Image>()->raycastTarget = false;
    PlacedLabel("label", g->transform(), {0.5f, 0.5f}, {size.y * 0.3f, 0}, {size.x - size.y * 0.6f, size.y}, text, fontSize,
                Color::White());
  } else if (!text.empty()) {
    Label("label", g->transform(), text, fontSize, Color::White());
  }
  return b;
}

// A stage for a 3D model drawn on the canvas: its scale is in pixels per model unit.
GameObject* ModelStage(Transform* parent, Vec3 position, float pixelsPerUnit, Vec3 euler) {
  // This is a plain object rather than a UI one, so it is placed by its transform and not by
  // anchors. Whatever scale a child holder carries multiplies with the stage's scale.
  GameObject* stage = GameObject::Create("stage", parent);
  stage->SetLayer(Layers::UI);
  stage->transform()->SetLocalPosition(position);
  stage->transform()->SetLocalEulerAngles(euler);
  stage->transform()->SetLocalScale(Vec3(pixelsPerUnit));
  return stage;
}

GameObject* NewBadge(Transform* parent, Vec2 anchor, Vec2 pos) {
  GameObject* badge = Panel("newIcon", parent, anchor, pos, {110, 52}, Color::FromHex(0xff4d5e), 26);
  badge->GetComponent<engine::Image>()->raycastTarget = false;
  Label("label", badge->transform(), "NEW", 30, Color::White());
  return badge;
}

// --- prefabs ----------------------------------------------------------------------------------------

void BuildAnimalCard(GameObject& root) {
  // Fills the root of the animal card and stores in UIAnimalItem the parts that change later:
  // texts, icons and the empty holder for the model. The texts set here are only starting values.
  root.SetLayer(Layers::UI);
  // Must agree with the cell size given to the animal grid in BuildMergeScene, which is also 300 x
  // 330.
  root.rectTransform()->SetSizeDelta({300, 330});
  Box(&root, kCream, 34);
  root.AddComponent<engine::Button>();
  root.AddComponent<game::SoundClickButton>();
  auto* card = root.AddComponent<game::UIAnimalItem>();
  Transform* t = root.transform();
  Panel("shine", t, {0.5f, 1}, {0, -70}, {260, 120}, Color::FromHex(0xd8ecf7), 28)->GetComponent<engine::Image>()->raycastTarget = false;
  GameObject* stage = ModelStage(t, {0, -30, -160}, 190, {-12, 200, 0});
  GameObject* holder = GameObject::Create("holder", stage->transform());
  card->holder = holder->transform();
  card->nameText = PlacedLabel("nameText", t, {0.5f, 0}, {0, 36}, {280, 56}, "", 36, kInk);
  card->nameText->outlineColor = Color::Clear();
  card->numberText = PlacedLabel("numberText", t, {1, 1}, {-52, -48}, {100, 90}, "0", 72, Color::White());
  card->numberText->outlineColor = {0.1f, 0.15f, 0.25f, 0.9f};
  GameObject* lock = Panel("lockIcon", t, {0.5f, 0.5f}, {0, 20}, {110, 110}, Color::FromHex(0x4b5560), 0, "lock");
  lock->GetComponent<engine::Image>()->raycastTarget = false;
  card->lockIcon = lock;
  // Shares the top right corner with the number: the number covers 2 to 102 units from the right
  // edge and this badge 10 to 130. Both are left active here and the card component holds both, so
  // a change of place for one has to consider the other.
  GameObject* reward = Panel("rewardIcon", t, {1, 1}, {-70, -46}, {120, 70}, Color::FromHex(0x2ecc71), 30);
  reward->GetComponent<engine::Image>()->raycastTarget = false;
  GameObject* video = Panel("video", reward->transform(), {0, 0.5f}, {34, 0}, {46, 46}, Color::White(), 0, "video");
  video->GetComponent<engine::Image>()->raycastTarget = false;
  PlacedLabel("plusOne", reward->transform(), {1, 0.5f}, {-32, 0}, {60, 60}, "+1", 32, Color::White());
  card->rewardIcon = reward;
  card->newIcon = NewBadge(t, {0, 1}, {62, -30});
}

// Built like the animal card, with two differences: the root's own image is kept as bgImage so
// that the card can recolour it, and the model's stage has a far larger scale because hero models
// are scaled down again below it. The size, 230 x 290, matches the hero grid's cell.
void BuildHeroCard(GameObject& root) {
  root.SetLayer(Layers::UI);
  root.rectTransform()->SetSizeDelta({230, 290});
  auto* bg = Box(&root, Color::White(), 30);
  root.AddComponent<engine::Button>();
  root.AddComponent<game::SoundClickButton>();
  auto* card = root.AddComponent<game::UIHeroItem>();
  card->bgImage = bg;
  Transform* t = root.transform();
  Panel("inner", t, {0.5f, 0.5f}, {0, 14}, {200, 220}, {1, 1, 1, 0.35f}, 24)->GetComponent<engine::Image>()->raycastTarget = false;
  // Hero cards double their holder: 0.7 x 2 x 0.0826 of the stage's scale makes a hero about 220 px tall.
  GameObject* stage = ModelStage(t, {0, -75, -160}, 980, {-8, 200, 0});
  // The holder starts at scale 1. With the factors given above, one model unit comes to 0.7 x 2 x
  // 0.0826 x 980 = about 113 pixels, so 220 pixels stand for a model a little over 1.9 units tall.
  GameObject* holder = GameObject::Create("holder", stage->transform());
  card->holder = holder->transform();
  GameObject* plate = Panel("rankPlate", t, {0.5f, 0}, {0, 32}, {206, 52}, {0.14f, 0.2f, 0.29f, 0.88f}, 26);
  plate->GetComponent<engine::Image>()->raycastTarget = false;
  card->rankText = Label("rankText", plate->transform(), "", 32, Color::White());
  card->numberText = PlacedLabel("numberText", t, {1, 1}, {-30, -30}, {50, 50}, "1", 30, kInk);
  card->numberText->outlineColor = Color::Clear();
  card->newIcon = NewBadge(t, {0, 1}, {60, -28});
}

// --- 3D ---------------------------------------------------------------------------------------------

engine::MeshPtr SeabedMesh() {
  // Everything goes into one mesh. The colour set last applies to the shapes that follow, and the
  // floor plane is added before any transform is set, so it stays centred on the mesh's origin.
  engine::MeshBuilder b;
  b.SetColor(Color::FromHex(0xe3cf9a));
  b.Plane({60, 60});
  b.SetColor(Color::FromHex(0x2f9e7a));
  // A row of cones from x = -9 to 8.6 in steps of 2.2. Since 37 leaves 1 when divided by 6, the
  // depth offset is simply i % 6, giving z = 5, 6, 7, 8, 9, 10, 5, 6, 7. Heights repeat as 1.4,
  // 1.7 and 2.0. No random draw is involved, so the floor looks the same each time.
  for (int i = 0; i < 9; ++i) {
    float x = -9.0f + 2.2f * static_cast<float>(i), z = 5.0f + static_cast<float>((i * 37) % 6);
    b.SetTransform(At({x, 0.7f, z}, {0, static_cast<float>(i) * 40, 6}));
    b.Cone(0.25f, 1.4f + 0.3f * static_cast<float>(i % 3), 5);
  }
  b.SetColor(Color::FromHex(0x98a6b3));
  // Flattened spheres from x = -8 to 8, alternating between z = 8 and z = 6, each turned 25
  // degrees further than the one before.
  for (int i = 0; i < 6; ++i) {
    b.SetTransform(At({-8.0f + 3.2f * static_cast<float>(i), 0.2f, 8.0f - static_cast<float>(i % 2) * 2}, {0, 25.0f * static_cast<float>(i), 0},
                      {1.4f, 0.7f, 1.0f}));
    b.Sphere(0.6f, 7, 4);
  }
  return b.Build("mergeSeabed");
}

// The machine's art, with the parts the merge needs: bodies, springs and colliders on the slots.
game::MergeMachine* BuildMachine(const std::string& name, MergeMachineStyle style) {
  // The art is built first because the parts are then looked up by name: mergeCenterPoint, Slot1
  // to Slot3 and the effects. Renaming one in the art silently drops it here, since a part that is
  // not found leaves a null pointer or a skipped slot.
  GameObject* root = GameObject::Create(name);
  // Slot origins (1 unit above the pads, where models land) sit at the world's origin height.
  root->transform()->SetPosition({0, -(kMergePadTop + 1.0f), 0});
  BuildMergeMachine(*root, style);
  auto* machine = root->AddComponent<game::MergeMachine>();
  Transform* centre = root->transform()->Find("mergeCenterPoint");
  machine->mergeCenterPoint = centre;
  // The slots ride the turntable on a row half a unit above their own height: a slot brought to the
  // row's origin after a merge lifts the new hero a little, and its bob (down 0.5 and back) ends on
  // the slots' own height, so the pad never sinks into the turntable.
  GameObject* row = nullptr;
  // Slots are added in the order of their names, and only those found. Without a centre point the
  // machine ends up with no slots at all.
  for (int i = 0; i < 3; ++i) {
    Transform* slotTransform = centre ? centre->Find("Slot" + std::to_string(i + 1)) : nullptr;
    if (!slotTransform) continue;
    // The row is made once, from the first slot found, while that slot's height is still measured
    // from the centre point. The other slots are taken to stand at the same height.
    if (!row) {
      row = GameObject::Create("slotRow", centre);
      row->transform()->SetLocalPosition({0, slotTransform->localPosition().y + kMergeBobDepth, 0});
    }
    // The second argument keeps the slot where it is in the world while its parent changes. Its
    // local height becomes minus kMergeBobDepth, which is what lets a move to the row's origin
    // lift it.
    slotTransform->SetParent(row->transform(), true);
    GameObject* slot = slotTransform->gameObject();
    // With rotation and sideways movement frozen and gravity off, physics can move a slot only up
    // and down. As a plain mass on a spring, 400 against a mass of 10 gives sqrt(40) = 6.3 radians
    // a second, about one swing a second, and a damper of 30 is roughly a quarter of what would
    // stop the swinging altogether.
    auto* rb = slot->AddComponent<engine::Rigidbody>();
    rb->SetMass(10);
    rb->SetUseGravity(false);
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionX |
                       engine::RigidbodyConstraints::FreezePositionZ);
    auto* spring = slot->AddComponent<engine::SpringJoint>();
    spring->spring = 400;
    spring->damper = 30;
    auto* box = slot->AddComponent<engine::BoxCollider>();
    // Together with the centre below, the box reaches from 1.25 under the slot's origin to 0.45
    // above it. The pad's top lies 1 unit under the origin, so the box takes in the pad's surface
    // as well as the lower part of the model's space.
    box->SetSize({1.3f, 1.7f, 1.3f});
    box->SetCenter({0, -0.4f, 0});
    slot->AddComponent<game::Place>();
    // Only the first slot can be turned by swiping, and the component starts disabled so that a
    // swipe does nothing until it is enabled.
    if (i == 0) slot->AddComponent<game::SwipeRotate>()->SetEnabled(false);
    machine->slots.emplace_back(slotTransform);
  }
  // Returns null both when the part is absent and when it has no particle effect. The machine
  // takes the first two effects as components, but the spark as a whole object, hence the separate
  // check before gameObject() is called.
  auto fx = [&](const char* part) -> engine::ParticleEffect* {
    Transform* t = root->transform()->Find(part);
    return t ? t->gameObject()->GetComponent<engine::ParticleEffect>() : nullptr;
  };
  machine->mergingFx = fx("mergingFx");
  machine->spawnHeroFx = fx("spawnHeroFx");
  if (engine::ParticleEffect* spark = fx("sparkFx")) machine->sparkFx = spark->gameObject();
  return machine;
}

// The position is set before LookAt, because the direction is worked out from where the object
// stands at that moment.
engine::VirtualCamera* Shot(const std::string& name, Vec3 position, Vec3 lookAt, int priority, float fov) {
  GameObject* g = GameObject::Create(name);
  g->transform()->SetPosition(position);
  g->transform()->LookAt(lookAt);
  auto* v = g->AddComponent<engine::VirtualCamera>();
  v->priority = priority;
  v->fieldOfView = fov;
  v->blendInDuration = 0.8f;
  return v;
}

// Pairs a camera with a holder for one model. The camera draws only the render texture layer,
// which the main camera leaves out, so a model put in the holder has to be on that layer to appear
// in its portrait.
void BuildPortraitRig(GameObject& root) {
  auto* rig = root.AddComponent<game::RenderController>();
  GameObject* cam = GameObject::Create("mCamera", root.transform());
  cam->transform()->SetLocalPosition({0, 0.7f, -3.2f});
  // LookAt takes a world position, so the point 0.4 above the rig's origin is converted first.
  // Without that, a rig standing away from the world's origin would look in the wrong direction.
  cam->transform()->LookAt(root.transform()->TransformPoint({0, 0.4f, 0}));
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->cullingMask = Layers::RENDER_TEXTURE_MASK;
  // The target is square, so 35 degrees hold for width and height alike. At about 3.2 units from
  // the point looked at, the picture covers 2 x 3.2 x tan(17.5) = about 2 units each way.
  camera->fieldOfView = 35;
  camera->backgroundColor = Color::FromHex(0x244a6b);
  camera->targetTextureSize = {256, 256};
  camera->depth = -10;
  rig->mCamera = camera;
  GameObject* holder = GameObject::Create("holder", root.transform());
  rig->holder = holder->transform();
  rig->rotateAngle = {0, 45, 0};
}

}  // namespace

// Has to run before the Merge scene is loaded. The card builders use the root's rectTransform and
// are registered with the extra true argument, while the portrait rig uses a plain transform and
// is registered without it.
void RegisterMergeScene() {
  RegisterRankPrefabs();
  engine::Resources::RegisterPrefab(kAnimalCardPrefab, BuildAnimalCard, true);
  engine::Resources::RegisterPrefab(kHeroCardPrefab, BuildHeroCard, true);
  engine::Resources::RegisterPrefab(kPortraitRigPrefab, BuildPortraitRig);
  engine::SceneManager::Get().Register("Merge", kMergeSceneIndex, BuildMergeScene);
}

// The order of the steps counts: the machines and the shake source exist before the screen
// receives them, the buttons before MergeSuccess borrows them, and the screen and its states
// before the tutorials and the back key are attached.
void BuildMergeScene() {
  AddStartupManagers();
  // Camera, light and the sea floor.
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->SetTag("MainCamera");
  camObject->transform()->SetPosition({0, 7, -13});
  // Looking well below the machine puts it in the upper half, above the buttons and the cards.
  camObject->transform()->LookAt({0, -5.1f, 0});
  auto* camera = camObject->AddComponent<engine::Camera>();
  camera->backgroundColor = kSea;
  // The view tilts down by atan(12.1 / 13) = 43 degrees, while the world's origin lies atan(7 /
  // 13) = 28 degrees down. The slots, which stand at the origin's height, therefore appear about
  // 15 degrees above the middle of the picture.
  camera->fieldOfView = 50;
  camera->cullingMask = ~(Layers::UI_MASK | Layers::RENDER_TEXTURE_MASK);
  camObject->AddComponent<engine::CameraBrain>();
  // Repeats the main camera's position, target and field of view, so the picture does not jump
  // when the camera brain starts to follow this shot. Change both together.
  Shot("vcamMerge", {0, 7, -13}, {0, -5.1f, 0}, 10, 50);
  // The close-up keeps the new hero above the panel that presents it.
  engine::VirtualCamera* cmHero = Shot("cmHero", {0, 0.9f, -5.0f}, {0, -1.1f, 0}, 20, 45);
  // Its priority is 20 against 10 for the merge view, so it has to start inactive or it would
  // compete for the picture from the beginning. MergeSuccess receives it further down.
  cmHero->gameObject()->SetActive(false);

  GameObject* sun = GameObject::Create("Directional Light");
  auto* light = sun->AddComponent<engine::Light>();
  light->color = Color::FromHex(0xfff4e0);
  light->intensity = 0.75f;
  sun->transform()->SetEulerAngles({50, -30, 0});
  GameObject* env = GameObject::Create("RenderSettings");
  auto* rs = env->AddComponent<engine::RenderSettings>();
  rs->fog = true;
  rs->fogColor = kSea;
  // The main camera is sqrt(7 x 7 + 13 x 13) = 14.8 units from the origin, so the slots there stay
  // clear of the fog and only what lies beyond 20 units is tinted.
  rs->fogStart = 20;
  rs->fogEnd = 60;
  rs->ambient = Color::FromHex(0x55739a);
  GameObject* ground = GameObject::Create("seabed");
  ground->transform()->SetPosition({0, -2.2f, 0});
  auto* groundRenderer = ground->AddComponent<engine::MeshRenderer>();
  groundRenderer->mesh = SeabedMesh();
  groundRenderer->castShadow = false;
  GameObject* shake = GameObject::Create("shakeSource");
  auto* shakeSource = shake->AddComponent<engine::ImpulseSource>();

  // The machines: one for animals, one for heroes, in the same place (one shows at a time).
  game::MergeMachine* animalMachine = BuildMachine("animalMergeMachine", MergeMachineStyle::Animals);
  // Neither machine is hidden at this point. The screen gets both, and each tab state gets its
  // own.
  game::MergeMachine* heroMachine = BuildMachine("heroMergeMachine", MergeMachineStyle::Heroes);

  // Portraits of the five animals, far from the machines, each into its own texture.
  GameObject* renderRoot = GameObject::Create("RenderManager");
  renderRoot->transform()->SetPosition({300, 0, 0});
  auto* renderManager = renderRoot->AddComponent<game::RenderManager>();
  GameObject* templates3d = GameObject::Create("templates", renderRoot->transform());
  // Made inactive before the template is put in, so the template neither renders nor runs as part
  // of the scene and serves only to be copied.
  templates3d->SetActive(false);
  if (const engine::Prefab* rigPrefab = engine::Resources::LoadPrefab(kPortraitRigPrefab))
    renderManager->renderControllerTemplate = engine::Instantiate(*rigPrefab, templates3d->transform())->GetComponent<game::RenderController>();

  // The screen.
  GameObject* canvasObject = Ui("Canvas", nullptr);
  canvasObject->AddComponent<engine::CanvasScaler>();
  canvasObject->AddComponent<engine::Canvas>();
  Transform* canvas = canvasObject->transform();
  auto* screen = canvasObject->AddComponent<game::MergeSceneUI>();
  screen->mergeItemTypes.assign(game::kAllAnimals.begin(), game::kAllAnimals.end());
  screen->animalMergeMachine = animalMachine;
  screen->heroMergeMachine = heroMachine;
  screen->shakeSource = shakeSource;

  GameObject* templates = Ui("templates", canvas);
  templates->SetActive(false);
  screen->uiMergeItemTemplate = engine::Instantiate(*engine::Resources::LoadPrefab(kAnimalCardPrefab), templates->transform())
                                    ->GetComponent<game::UIAnimalItem>();
  screen->uiHeroItemTemplate = engine::Instantiate(*engine::Resources::LoadPrefab(kHeroCardPrefab), templates->transform())
                                   ->GetComponent<game::UIHeroItem>();

  // Top bar.
  GameObject* top = Panel("topBar", canvas, {0.5f, 1}, {0, -90}, {1040, 130}, {0.05f, 0.12f, 0.2f, 0.5f}, 44);
  top->GetComponent<engine::Image>()->raycastTarget = false;
  PlacedLabel("title", top->transform(), {0, 0.5f}, {250, 0}, {440, 100}, "TIDEMERGE", 58, Color::FromHex(0xffe066));
  BuildCoinBar(top->transform(), {1, 0.5f}, {-310, 0});
  screen->settingButton = ButtonBox("settingButton", top->transform(), {1, 0.5f}, {-80, 0}, {100, 100}, {1, 1, 1, 0.15f}, "", 0);
  Panel("gear", screen->settingButton->transform(), {0.5f, 0.5f}, {0, 0}, {76, 76}, Color::White(), 0, "gear")
      ->GetComponent<engine::Image>()
      ->raycastTarget = false;

  // Buttons between the machine and the cards.
  screen->mergeButton = ButtonBox("mergeButton", canvas, {0.5f, 0}, {0, 990}, {440, 160}, Color::FromHex(0x2ecc71), "MERGE", 76);
  screen->fightingButton =
      ButtonBox("fightingButton", canvas, {1, 0}, {-210, 990}, {360, 150}, Color::FromHex(0xff8c42), "PLAY", 60, "play");
  screen->backButton = ButtonBox("backButton", canvas, {0, 0}, {170, 990}, {260, 130}, Color::FromHex(0x5c7c99), "BACK", 52, "back");

  // The card area: the tab bar and the two pages of cards.
  GameObject* group = Panel("mergeGroupUI", canvas, {0.5f, 0}, {0, 440}, {1080, 880}, {0.04f, 0.1f, 0.18f, 0.55f}, 48);
  screen->mergeGroupUI = group;
  Transform* g = group->transform();
  auto* tabSelector = group->AddComponent<game::TabSelector>();
  tabSelector->onButtonColor = Color::FromHex(0xffd166);
  tabSelector->offButtonColor = Color::FromHex(0x6c86a3);
  screen->tabSelector = tabSelector;
  engine::Button* animalTab = ButtonBox("animalTab", g, {0.5f, 1}, {-262, -62}, {500, 100}, Color::White(), "ANIMALS", 46);
  engine::Button* heroTab = ButtonBox("heroTab", g, {0.5f, 1}, {262, -62}, {500, 100}, tabSelector->offButtonColor, "HEROES", 46);
  // Buttons and pages are matched by position in their lists: animals first, heroes second. The
  // list of pages below must keep the same order.
  tabSelector->tabButtons = {animalTab, heroTab};
  screen->animalNewIcon = NewBadge(animalTab->transform(), {1, 1}, {-50, -10});
  screen->heroNewIcon = NewBadge(heroTab->transform(), {1, 1}, {-50, -10});
  // The pages end above the bottom banner's strip (165 units) that shows after the first merge, so no
  // card sits half under it.
  GameObject* animalPage = Ui("animalPage", g);
  // Centred at 465 and 570 high, the page reaches from 180 to 750: above the 165 units of the
  // banner and below the tab buttons, whose lower edge is at 880 - 62 - 50 = 768. Both pages take
  // the same rect because they replace each other.
  animalPage->rectTransform()->Place({0.5f, 0}, {0, 465}, {1040, 570});
  GameObject* heroPage = Ui("heroPage", g);
  heroPage->rectTransform()->Place({0.5f, 0}, {0, 465}, {1040, 570});
  tabSelector->tabs = {animalPage, heroPage};
  GameObject* animalHolder = Ui("mergeItemHolder", animalPage->transform());
  animalHolder->rectTransform()->Stretch(10, 10, 10, 10);
  auto* animalGrid = animalHolder->AddComponent<game::CardGrid>();
  // Three columns of 300 use 900 of the 1020 units left inside the margins. The hero grid's four
  // columns of 230 use 920.
  animalGrid->cellSize = {300, 330};
  animalGrid->maxColumns = 3;
  screen->mergeItemHolder = animalHolder->transform();
  GameObject* heroHolder = Ui("heorItemHolder", heroPage->transform());
  heroHolder->rectTransform()->Stretch(10, 10, 10, 10);
  auto* heroGrid = heroHolder->AddComponent<game::CardGrid>();
  heroGrid->cellSize = {230, 290};
  heroGrid->maxColumns = 4;
  screen->heorItemHolder = heroHolder->transform();

  // The new hero's panel.
  GameObject* info = Ui("displayHeroInfo", canvas);
  // Reaches from 90 to 850, which is inside the card area's 0 to 880. The two occupy the same
  // place, so this panel starts hidden.
  info->rectTransform()->Place({0.5f, 0}, {0, 470}, {1080, 760});
  auto* display = info->AddComponent<game::DisplayHeroInfo>();
  screen->displayHeroInfo = display;
  GameObject* ribbon = Panel("skeletonGraphic", info->transform(), {0.5f, 1}, {0, -120}, {860, 170}, Color::White(), 60);
  ribbon->GetComponent<engine::Image>()->raycastTarget = false;
  auto* skeleton = ribbon->AddComponent<game::SkeletonGraphic>();
  // A plain panel stands in the place of a skeleton here: each animation name is tied to a simple
  // motion, with one for coming in, one for resting and one for leaving.
  skeleton->animations = {{"start", 0.5f, game::RibbonMotion::PopIn}, {"idle", 2.0f, game::RibbonMotion::Breathe},
                          {"end", 0.25f, game::RibbonMotion::Shrink}};
  display->skeletonGraphic = skeleton;
  // The ribbon shows the rank's colour round a dark middle; the rank's name is written in that colour.
  GameObject* ribbonMiddle = Panel("middle", ribbon->transform(), {0.5f, 0.5f}, {0, 0}, {836, 146}, kInk, 50);
  // The middle is 24 units smaller than the ribbon in both directions, which leaves a coloured rim
  // of 12 on each side.
  ribbonMiddle->GetComponent<engine::Image>()->raycastTarget = false;
  display->rankText = PlacedLabel("rankText", ribbonMiddle->transform(), {0.5f, 0.5f}, {0, 0}, {800, 140}, "", 84, Color::White());
  GameObject* title = Ui("rankTitle", info->transform());
  title->rectTransform()->Place({0.5f, 1}, {0, -260}, {900, 90});
  Label("label", title->transform(), "NEW HERO!", 60, Color::FromHex(0xffe066));
  title->SetActive(false);
  display->rankTitle = title->transform();
  GameObject* power = Panel("powerGroup", info->transform(), {0.5f, 1}, {0, -420}, {560, 150}, {0.05f, 0.1f, 0.2f, 0.7f}, 50);
  power->GetComponent<engine::Image>()->raycastTarget = false;
  Panel("sword", power->transform(), {0, 0.5f}, {85, 0}, {96, 96}, Color::FromHex(0xffd166), 0, "sword")
      ->GetComponent<engine::Image>()
      ->raycastTarget = false;
  display->powerText = PlacedLabel("powerText", power->transform(), {0.5f, 0.5f}, {50, 0}, {400, 140}, "0", 96, Color::White());
  display->powerGroup = power->transform();
  info->SetActive(false);

  // The states of the screen.
  GameObject* states = Ui("states", canvas);
  auto* animalState = Ui("MergeAnimalTab", states->transform())->AddComponent<game::MergeAnimalTab>();
  animalState->machine = animalMachine;
  auto* heroState = Ui("MergeHeroTab", states->transform())->AddComponent<game::MergeHeroTab>();
  heroState->machine = heroMachine;
  // Only the component is disabled and its object stays active. Of the three states just the
  // animal tab begins enabled, so the screen opens on it.
  heroState->SetEnabled(false);
  auto* success = Ui("MergeSuccess", states->transform())->AddComponent<game::MergeSuccess>();
  success->SetEnabled(false);
  success->cmHero = cmHero;
  // The same three buttons belong to the screen and to this state; they are shared, not copied, so
  // a change to one is seen by both.
  success->playButton = screen->fightingButton;
  success->backButton = screen->backButton;
  success->mergeButton = screen->mergeButton;

  // The reward offer, above everything else.
  GameObject* popupObject = Ui("RewardConfirmPopup", canvas);
  // The dark image covers the whole canvas and keeps taking presses, so the buttons underneath
  // cannot be reached while the offer is up.
  popupObject->rectTransform()->Stretch();
  Box(popupObject, {0, 0, 0, 0.6f});
  auto* popup = popupObject->AddComponent<game::RewardConfirmPopup>();
  GameObject* panel = Panel("panel", popupObject->transform(), {0.5f, 0.5f}, {0, 40}, {860, 940}, kCream, 56);
  PlacedLabel("title", panel->transform(), {0.5f, 1}, {-30, -90}, {680, 110}, "ONE MORE ANIMAL?", 54, kInk)->outlineColor = Color::Clear();
  PlacedLabel("hint", panel->transform(), {0.5f, 1}, {0, -180}, {760, 70}, "Watch a video to get it free", 38, Color::FromHex(0x51657d))
      ->outlineColor = Color::Clear();
  GameObject* popupStage = ModelStage(panel->transform(), {0, -60, -200}, 1, {-10, 200, 0});
  GameObject* popupHolder = GameObject::Create("holder", popupStage->transform());
  // The stage was given a scale of 1, so the 220 pixels per model unit come from the holder alone.
  // Code that resets the holder's scale would shrink the model to almost nothing.
  popupHolder->transform()->SetLocalScale(Vec3(220));
  popup->holder = popupHolder->transform();
  popup->rewardButton = ButtonBox("rewardButton", panel->transform(), {0.5f, 0}, {0, 150}, {560, 160}, Color::FromHex(0x2ecc71), "FREE", 68, "video");
  popup->closeButton = ButtonBox("closeButton", panel->transform(), {1, 1}, {-70, -70}, {100, 100}, Color::FromHex(0xff4d5e), "X", 54);
  screen->RewardConfirmPopup = popup;

  // The leaderboard and the settings, over everything else. Each is built the first time it is asked
  // for, so the home screen opens no slower for them.
  engine::Button* rankButton =
      ButtonBox("rankButton", canvas, {0, 1}, {110, -250}, {150, 150}, Color::FromHex(0x7950f2), "", 0);
  Panel("trophy", rankButton->transform(), {0.5f, 0.5f}, {0, 12}, {84, 84}, Color::FromHex(0xffe066), 0, "star")
      ->GetComponent<engine::Image>()
      ->raycastTarget = false;
  PlacedLabel("label", rankButton->transform(), {0.5f, 0}, {0, 24}, {150, 40}, "RANK", 30, Color::White());
  // The handle lives behind a shared pointer so that the handler can write to it, as a lambda's
  // own copies are constant, and so that copies of the handler all remember the same popup.
  auto rank = std::make_shared<engine::Handle<game::RankPopup>>();
  rankButton->onClick.Add([rank, canvasHandle = engine::Handle<engine::Transform>(canvas)] {
    // Builds the popup on the first press and reuses it afterwards. The canvas is held by a handle
    // too, so nothing is built if it has gone.
    if (!*rank && canvasHandle) *rank = BuildRankPopup(canvasHandle.Get());
    if (game::RankPopup* p = rank->Get()) p->Show();
  });
  // Added before the screen wires its own handler (when it is created), so the popup is there to show.
  screen->settingButton->onClick.Add([screenHandle = engine::Handle<game::MergeSceneUI>(screen),
                                      canvasHandle = engine::Handle<engine::Transform>(canvas)] {
    game::MergeSceneUI* ui = screenHandle.Get();
    // This handler only builds the popup and stores it in the screen. Showing it is left to the
    // screen's own handler, and a popup that is already set is not built again.
    if (ui && !ui->SettingPopup && canvasHandle) ui->SettingPopup = BuildSettingPopup(canvasHandle.Get());
  });
  BuildSaveNotice(canvas);
  AddMergeTutorials(canvas, screen, success);
  AddMergeBackKey(canvasObject, screen);
  // Called when the buttons above exist, with the canvas as a whole. Cards bring their own
  // SoundClickButton from the prefab, and the leaderboard and settings popups have not been built
  // yet.
  AddClickSounds(canvasObject);
  AddBackgroundMusic();

  AddAdManagers();
  // Returns at once when an overlay exists, so coming back to this scene does not make a second
  // one.
  EnsureLoadingOverlay();
}

}  // namespace content
