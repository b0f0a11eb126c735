/*
 * Builds a showcase scene wholly in code: sea creatures on a sandy plane, a portrait drawn into a
 * texture, and a mock game screen on a canvas. The mesh functions shape each model from simple
 * solids, and BuildDemoScene shares the results among the world, the portrait and the cards.
 * Layers decide which camera sees what, so an object put on the wrong layer turns up in the wrong
 * picture. Three small behaviours keep things moving from the engine's clock. RegisterDemoScene
 * hands the builder to the scene manager under the name "Demo".
 */
#include "app/DemoScene.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TextMesh.h"
#include "engine/render/WorldBar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <cmath>
#include <string>

namespace app {
namespace {
using namespace engine;

// Layer numbers are bit positions in a camera's culling mask: 5 stands for the bit 32 and 12 for
// 4096.
constexpr int kUiLayer = 5;
constexpr int kPortraitLayer = 12;

Mat4 At(Vec3 p, Vec3 euler = {0, 0, 0}, Vec3 s = {1, 1, 1}) {
  return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(math::Euler(euler)) * glm::scale(Mat4(1.0f), s);
}

MeshPtr CrabMesh() {
  MeshBuilder b;
  b.SetColor(Color::FromHex(0xe8553f));
  b.SetTransform(At({0, 0.45f, 0}, {}, {1.2f, 0.6f, 0.9f}));
  b.Sphere(0.5f, 10, 6);
  // Both halves come from one pass each: side is -1, then 1, and mirrors the x positions and the
  // tilt of the legs.
  for (int side = -1; side <= 1; side += 2) {
    b.SetColor(Color::FromHex(0xd9442f));
    b.SetTransform(At({0.75f * side, 0.5f, 0.35f}, {0, 0, 0}, {0.7f, 0.45f, 0.5f}));
    b.Sphere(0.4f, 8, 5);
    // The three legs stand at z -0.25, -0.03 and 0.19, and keep the claw's colour because none is
    // set in between.
    for (int leg = 0; leg < 3; ++leg) {
      b.SetTransform(At({0.5f * side, 0.25f, -0.25f + 0.22f * leg}, {0, 0, 60.0f * side}));
      b.Cylinder(0.05f, 0.5f, 5);
    }
    b.SetColor(Color::White());
    b.SetTransform(At({0.18f * side, 0.85f, 0.3f}));
    b.Sphere(0.11f, 8, 4);
    // The pupil must break through the eyeball to be seen: it reaches z 0.39 + 0.05 = 0.44, the
    // white 0.30 + 0.11 = 0.41.
    b.SetColor(Color::FromHex(0x1a1a22));
    b.SetTransform(At({0.18f * side, 0.87f, 0.39f}));
    b.Sphere(0.05f, 6, 3);
  }
  return b.Build("crab");
}

MeshPtr SharkMesh() {
  MeshBuilder b;
  b.SetColor(Color::FromHex(0x6f8aa6));
  // The quarter turn about x lays the capsule along z, with the head towards positive z, where the
  // eyes are.
  b.SetTransform(At({0, 0.7f, 0}, {90, 0, 0}));
  b.Capsule(0.38f, 1.9f, 10, 3);
  b.SetColor(Color::FromHex(0x5a7591));
  // The x scale of 0.25 flattens the round cone into a fin: a radius of 0.35 leaves 0.0875 to each
  // side.
  b.SetTransform(At({0, 1.15f, -0.1f}, {-20, 0, 0}, {0.25f, 1, 1}));
  b.Cone(0.35f, 0.7f, 6);
  b.SetTransform(At({0, 0.75f, -1.05f}, {90, 0, 0}, {0.25f, 1, 1.4f}));
  b.Cone(0.35f, 0.6f, 6);
  b.SetColor(Color::FromHex(0xe9eef2));
  b.SetTransform(At({0, 0.55f, 0.2f}, {90, 0, 0}, {0.85f, 1, 0.6f}));
  b.Capsule(0.3f, 1.2f, 8, 2);
  b.SetColor(Color::FromHex(0x1a1a22));
  for (int side = -1; side <= 1; side += 2) {
    b.SetTransform(At({0.28f * side, 0.85f, 0.6f}));
    b.Sphere(0.06f, 6, 3);
  }
  return b.Build("shark");
}

MeshPtr FishMesh() {
  MeshBuilder b;
  b.SetColor(Color::FromHex(0xf5d142));
  // Squeezed in x and stretched in z, the sphere becomes a narrow body with half sizes 0.275, 0.4
  // and 0.55.
  b.SetTransform(At({0, 0.6f, 0}, {0, 0, 0}, {0.55f, 0.8f, 1.1f}));
  b.Sphere(0.5f, 10, 6);
  b.SetColor(Color::FromHex(0x42b8f5));
  b.SetTransform(At({0, 0.6f, -0.65f}, {-90, 0, 0}, {0.2f, 1, 1.3f}));
  b.Cone(0.35f, 0.4f, 6);
  b.SetColor(Color::FromHex(0xfff6a0));
  b.SetTransform(At({0, 1.2f, 0.35f}));
  b.Sphere(0.1f, 6, 4);
  b.SetColor(Color::FromHex(0x1a1a22));
  for (int side = -1; side <= 1; side += 2) {
    b.SetTransform(At({0.22f * side, 0.72f, 0.3f}));
    b.Sphere(0.06f, 6, 3);
  }
  return b.Build("fish");
}

MeshPtr SquidMesh() {
  MeshBuilder b;
  b.SetColor(Color::FromHex(0xb57be0));
  b.SetTransform(At({0, 1.0f, 0}, {}, {0.8f, 1.1f, 0.8f}));
  b.Sphere(0.5f, 10, 6);
  b.SetTransform(At({0, 1.5f, 0}, {}, {0.8f, 1, 0.8f}));
  b.Cone(0.4f, 0.5f, 10);
  for (int i = 0; i < 6; ++i) {
    // Six arms 60 degrees apart on a circle of radius 0.22. The tilt is derived from the direction
    // d, so each arm leans alike as seen from the middle: i = 0 gives d = (0, 0, 1) and a tilt of
    // 20 about x, i = 3 gives the opposite d and -20.
    float a = static_cast<float>(i) * 60.0f;
    Vec3 d(std::sin(a * math::Deg2Rad), 0, std::cos(a * math::Deg2Rad));
    b.SetTransform(At(d * 0.22f + Vec3(0, 0.35f, 0), {20 * d.z, 0, -20 * d.x}));
    b.Capsule(0.08f, 0.7f, 6, 2);
  }
  b.SetColor(Color::White());
  for (int side = -1; side <= 1; side += 2) {
    b.SetTransform(At({0.2f * side, 1.05f, 0.36f}));
    b.Sphere(0.1f, 8, 4);
  }
  return b.Build("squid");
}

MeshPtr GroundMesh() {
  MeshBuilder b;
  b.SetColor(Color::FromHex(0xe6d3a3));
  b.Plane({40, 40});
  b.SetColor(Color::FromHex(0x3aa17e));
  for (int i = 0; i < 7; ++i) {
    // Plain arithmetic scatters the plants and gives the same layout at each build: (i * 37) % 5
    // runs 0, 2, 4, 1, 3, 0, 2, so z is 4, 6, 8, 5, 7, 4, 6. The height cycles through 1.2, 1.5
    // and 1.8.
    float x = -6.0f + 2.0f * static_cast<float>(i), z = 4.0f + static_cast<float>((i * 37) % 5);
    b.SetTransform(At({x, 0.6f, z}, {0, static_cast<float>(i) * 40, 8}, {1, 1, 1}));
    b.Cone(0.25f, 1.2f + 0.3f * static_cast<float>(i % 3), 5);
  }
  b.SetColor(Color::FromHex(0x9aa4ad));
  for (int i = 0; i < 5; ++i) {
    // The rocks alternate between z 7 and 5. Their flattened spheres have a half height of 0.42
    // around 0.2, so the lower part is sunk in the ground.
    b.SetTransform(At({-7.0f + 3.5f * static_cast<float>(i), 0.2f, 7.0f - static_cast<float>(i % 2) * 2}, {0, 25.0f * static_cast<float>(i), 0},
                      {1.4f, 0.7f, 1.0f}));
    b.Sphere(0.6f, 7, 4);
  }
  return b.Build("ground");
}

// Bobs the object up and down and turns it slowly, so the demo is alive.
class Bob : public Behaviour {
 public:
  // Seconds added to the clock, so that objects with different values move out of step.
  float phase = 0;
  Vec3 base{0};
  // The resting place is read once at the start, so the object must be positioned before then.
  // OnUpdate sets base plus an offset and does not add to the last position, which keeps it from
  // drifting.
  void OnStart() override { base = transform()->localPosition(); }
  void OnUpdate() override {
    float t = static_cast<float>(Time::time()) + phase;
    transform()->SetLocalPosition(base + Vec3(0, 0.08f * std::sin(t * 2.0f), 0));
    // The bar swings between 0.15 and 0.95, replacing the value Creature gave it.
    if (auto* bar = GetComponent<WorldBar>()) bar->fillRate = 0.55f + 0.4f * std::sin(t * 0.7f);
  }
};

class Spin : public Behaviour {
 public:
  // Degrees per second; multiplied by the frame's length, the turn does not depend on the frame
  // rate. At 40 a full turn takes 9 seconds.
  float speed = 40;
  void OnUpdate() override { transform()->Rotate({0, speed * Time::deltaTime(), 0}); }
};

class Cooldown : public Behaviour {
 public:
  void OnUpdate() override {
    // Fills from 0 to 1 in 4 seconds and starts again: at 5 seconds 1.25 wraps to 0.25.
    if (auto* img = GetComponent<Image>()) img->fillAmount = std::fmod(static_cast<float>(Time::time()) * 0.25f, 1.0f);
  }
};

// The object is returned so that the caller can adjust it further, as is done for the squid's
// highlight. Its x position doubles as the bobbing phase, so creatures at different x do not rise
// and fall together.
GameObject* Creature(const char* name, const MeshPtr& mesh, Vec3 pos, float yaw, float hp, Color bar) {
  GameObject* g = GameObject::Create(name);
  g->transform()->SetPosition(pos);
  g->transform()->SetEulerAngles({0, yaw, 0});
  auto* mr = g->AddComponent<MeshRenderer>();
  mr->mesh = mesh;
  mr->shadowRadius = 0.8f;
  auto* wb = g->AddComponent<WorldBar>();
  wb->fillRate = hp;
  wb->frontColor = bar;
  wb->offset = {0, 2.0f, 0};
  g->AddComponent<Bob>()->phase = pos.x;
  return g;
}

// `anchor` is a point of the parent as fractions from its lower left corner, and `pos` the offset
// from there. A box hung from the top, with anchor y 1, therefore needs a negative y.
GameObject* UiBox(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color, float radius = 0,
                  const char* sprite = "") {
  GameObject* g = GameObject::CreateUI(name, parent);
  // Each object gets its layer by itself; a box without this one would not be kept out of the main
  // camera's view by its mask.
  g->SetLayer(kUiLayer);
  g->rectTransform()->Place(anchor, pos, size);
  auto* img = g->AddComponent<Image>();
  img->color = color;
  img->cornerRadius = radius;
  img->sprite = sprite;
  return g;
}

Text* UiText(const char* name, Transform* parent, const std::string& s, float size, Color color, TextAnchor align = TextAnchor::MiddleCenter,
             bool bold = true) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->SetLayer(kUiLayer);
  // The text fills its parent, so the parent's box is what the alignment works against. A text
  // that needs a box of its own gets an empty holder as parent.
  g->rectTransform()->Stretch();
  auto* t = g->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  t->bold = bold;
  t->outlineColor = {0, 0, 0, 0.55f};
  return t;
}

// `x` counts from the middle of the parent's lower edge. A null mesh puts a lock where the model
// would be, `empty` selects the grey look, and a count of 0 leaves out the badge.
void Card(Transform* parent, const char* name, float x, const MeshPtr& mesh, const char* label, int count, bool empty) {
  GameObject* card = UiBox(name, parent, {0.5f, 0}, {x, 420}, {230, 290}, empty ? Color::FromHex(0x8a96a3) : Color::FromHex(0xfdf6e3), 28);
  card->GetComponent<Image>()->grey = empty;
  UiBox("frame", card->transform(), {0.5f, 1}, {0, -22}, {200, 20}, empty ? Color::FromHex(0x6d7a87) : Color::FromHex(0x4aa3df), 10);
  if (mesh) {
    GameObject* model = GameObject::Create("model", card->transform());
    // The model hangs in the canvas as a real mesh, so it takes the canvas layer as well, or the
    // main camera would draw it too.
    model->SetLayer(kUiLayer);
    model->transform()->SetLocalPosition({0, -40, -100});
    model->transform()->SetLocalEulerAngles({-15, 200, 0});
    // Canvas units are far smaller than world units: the crab, about 2 units wide, becomes some
    // 144 of the card's 230.
    model->transform()->SetLocalScale({70, 70, 70});
    auto* mr = model->AddComponent<MeshRenderer>();
    mr->mesh = mesh;
    mr->castShadow = false;
    mr->material.grey = empty;
    model->AddComponent<Spin>()->speed = 35;
  } else {
    UiBox("lock", card->transform(), {0.5f, 0.5f}, {0, 10}, {110, 110}, Color::FromHex(0x4b5560), 0, "lock");
  }
  GameObject* tag = GameObject::CreateUI("label", card->transform());
  tag->SetLayer(kUiLayer);
  tag->rectTransform()->Place({0.5f, 0}, {0, 36}, {220, 60});
  UiText("labelText", tag->transform(), label, 28, empty ? Color::FromHex(0xd5dbe0) : Color::FromHex(0x33414e), TextAnchor::MiddleCenter);
  if (count > 0) {
    GameObject* badge = UiBox("count", card->transform(), {1, 1}, {-14, -14}, {70, 70}, Color::FromHex(0xe8553f), 0, "circle");
    UiText("countText", badge->transform(), "x" + std::to_string(count), 32, Color::White());
  }
}

}  // namespace

void BuildDemoScene() {
  // Each mesh is built once and shared by several renderers: the shark swims in the world and
  // turns in the portrait, the others appear again on the cards.
  MeshPtr crab = CrabMesh(), shark = SharkMesh(), fish = FishMesh(), squid = SquidMesh();

  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = Color::FromHex(0x2a7fb8);
  // Sees everything but the canvas and portrait layers: the mask is the inverse of 32 + 4096.
  camera->cullingMask = ~((1u << kUiLayer) | (1u << kPortraitLayer));
  cam->transform()->SetPosition({0, 7, -11});
  // Aiming depends on where the camera stands, so the position has to be set first.
  cam->transform()->LookAt({0, 0.5f, 1});
  GameObject* sun = GameObject::Create("Directional Light");
  auto* light = sun->AddComponent<Light>();
  light->color = Color::FromHex(0xfff4e0);
  light->intensity = 0.7f;
  sun->transform()->SetEulerAngles({50, -30, 0});
  GameObject* env = GameObject::Create("RenderSettings");
  auto* rs = env->AddComponent<RenderSettings>();
  rs->fog = true;
  // The same colour as the camera's background, so that distant ground fades into it without a
  // visible edge.
  rs->fogColor = Color::FromHex(0x2a7fb8);
  rs->fogStart = 18;
  rs->fogEnd = 60;
  rs->ambient = Color::FromHex(0x4f6a8c);

  GameObject* ground = GameObject::Create("ground");
  auto* gmr = ground->AddComponent<MeshRenderer>();
  gmr->mesh = GroundMesh();
  // Nothing lies beneath the ground to catch a shadow.
  gmr->castShadow = false;

  Creature("crab", crab, {-3, 0, 0}, 20, 0.8f, Color::FromHex(0x4cd964));
  Creature("shark", shark, {0, 0, 1.5f}, 0, 0.6f, Color::FromHex(0x4cd964));
  Creature("fish", fish, {3, 0, 0}, -20, 0.9f, Color::FromHex(0xff5a4e));
  GameObject* sq = Creature("squid", squid, {1.5f, 0, -2.5f}, 180, 0.4f, Color::FromHex(0xff5a4e));
  sq->GetComponent<MeshRenderer>()->material.emission = 0.25f;  // a highlight flash, held

  GameObject* label = GameObject::Create("levelLabel");
  label->transform()->SetPosition({0, 3.6f, 1.5f});
  auto* tm = label->AddComponent<TextMesh>();
  tm->text = "Lv 3";
  tm->fontSize = 0.4f;
  tm->color = Color::FromHex(0xffe066);

  GameObject* bubbles = GameObject::Create("bubbles");
  bubbles->transform()->SetPosition({-1.5f, 0.2f, 2});
  auto* pe = bubbles->AddComponent<ParticleEffect>();
  pe->settings.loop = true;
  // With a lifetime of 2.5 seconds, about 35 bubbles are alive at a time, and each travels about 3
  // units.
  pe->settings.rate = 14;
  pe->settings.lifetime = 2.5f;
  pe->settings.speed = 1.2f;
  pe->settings.spread = 0.3f;
  pe->settings.size = 0.25f;
  pe->settings.startColor = {0.85f, 0.95f, 1, 0.8f};
  // Equal to the start colour but for the alpha, so the bubbles fade out without changing their
  // tint.
  pe->settings.endColor = {0.85f, 0.95f, 1, 0};
  pe->settings.playOnEnable = true;

  // Portrait rig: a camera that sees only its own layer, into a render texture.
  GameObject* rig = GameObject::Create("portraitRig");
  rig->transform()->SetPosition({100, 0, 0});
  GameObject* pcam = GameObject::Create("portraitCamera", rig->transform());
  auto* pc = pcam->AddComponent<Camera>();
  // The RawImage on the canvas shows this picture by the same name, so the two strings must stay
  // equal.
  pc->targetTexture = "portrait";
  pc->targetTextureSize = {256, 256};
  pc->cullingMask = 1u << kPortraitLayer;
  pc->backgroundColor = Color::FromHex(0x244a6b);
  pc->fieldOfView = 35;
  pcam->transform()->SetLocalPosition({0, 1.4f, -4});
  // LookAt takes a world point while the position above is local to the rig. Hence the 100 here:
  // moving the rig means changing this x as well.
  pcam->transform()->LookAt(Vec3(100, 0.8f, 0));
  GameObject* star = GameObject::Create("portraitModel", rig->transform());
  // Without this layer the portrait camera would leave the model out and the main camera could
  // draw it.
  star->SetLayer(kPortraitLayer);
  star->AddComponent<MeshRenderer>()->mesh = shark;
  star->GetComponent<MeshRenderer>()->castShadow = false;
  star->transform()->SetLocalEulerAngles({0, 150, 0});
  star->AddComponent<Spin>()->speed = 50;

  // The canvas.
  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->SetLayer(kUiLayer);
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<Canvas>();
  Transform* root = canvas->transform();

  GameObject* top = UiBox("topBar", root, {0.5f, 1}, {0, -80}, {1040, 120}, {0.05f, 0.12f, 0.2f, 0.55f}, 40);
  GameObject* coin = UiBox("coinIcon", top->transform(), {0, 0.5f}, {70, 0}, {84, 84}, Color::FromHex(0xffc83d), 0, "coin");
  (void)coin;
  // A holder without a graphic: it gives the stretched text a place and a size beside the icon.
  GameObject* coinText = GameObject::CreateUI("coinText", top->transform());
  coinText->rectTransform()->Place({0, 0.5f}, {260, 0}, {260, 90});
  UiText("coinValue", coinText->transform(), "1,250", 52, Color::White(), TextAnchor::MiddleLeft);
  GameObject* lvl = GameObject::CreateUI("levelText", top->transform());
  lvl->rectTransform()->Place({0.5f, 0.5f}, {40, 0}, {300, 90});
  UiText("levelValue", lvl->transform(), "Level 12", 52, Color::FromHex(0xffe066));
  GameObject* gear = UiBox("settingButton", top->transform(), {1, 0.5f}, {-70, 0}, {88, 88}, Color::White(), 0, "gear");
  gear->AddComponent<Button>();

  // Portrait with a health bar.
  GameObject* portrait = UiBox("portraitFrame", root, {0, 1}, {150, -280}, {230, 230}, Color::FromHex(0xfdf6e3), 30);
  GameObject* raw = GameObject::CreateUI("portrait", portrait->transform());
  // Inset by 12 on each side, so the frame behind shows as a border.
  raw->rectTransform()->Stretch(12, 12, 12, 12);
  raw->AddComponent<RawImage>()->texture = "portrait";
  GameObject* bar = UiBox("powerBar", root, {0, 1}, {520, -210}, {560, 44}, {0.05f, 0.1f, 0.18f, 0.7f}, 22);
  // Leaves 6 units of the bar free all round: (560 - 548) / 2 and (44 - 32) / 2. Both corner radii
  // are half the height, which makes the ends round.
  GameObject* fill = UiBox("powerFill", bar->transform(), {0.5f, 0.5f}, {0, 0}, {548, 32}, Color::FromHex(0x4cd964), 16);
  auto* fi = fill->GetComponent<Image>();
  fi->type = ImageType::Filled;
  fi->fillMethod = FillMethod::Horizontal;
  // At 0.68 about 373 of the 548 units are shown.
  fi->fillAmount = 0.68f;
  GameObject* powerText = GameObject::CreateUI("powerText", root);
  powerText->rectTransform()->Place({0, 1}, {520, -280}, {560, 60});
  UiText("powerValue", powerText->transform(), "Power 4,820", 40, Color::White(), TextAnchor::MiddleLeft);

  // Skill button with a radial cooldown.
  GameObject* skill = UiBox("skillButton", root, {1, 0}, {-110, 960}, {150, 150}, Color::FromHex(0x3d5a80), 0, "circle");
  UiBox("skillIcon", skill->transform(), {0.5f, 0.5f}, {0, 0}, {86, 86}, Color::FromHex(0xffe066), 0, "star");
  // Half-transparent black of the same size as the button, created after the icon so that it dims
  // the icon too. Cooldown drives its fill, which the radial type turns into a sweep.
  GameObject* cd = UiBox("skillCooldown", skill->transform(), {0.5f, 0.5f}, {0, 0}, {150, 150}, {0, 0, 0, 0.5f}, 0, "circle");
  auto* cdi = cd->GetComponent<Image>();
  cdi->type = ImageType::Filled;
  cdi->fillMethod = FillMethod::Radial360;
  cdi->fillOrigin = 2;
  cd->AddComponent<Cooldown>();

  // Cards.
  Card(root, "crabCard", -370, crab, "Crab", 2, false);
  Card(root, "fishCard", -123, fish, "LightingFish", 1, false);
  Card(root, "squidCard", 123, squid, "Squid", 3, false);
  // Shows the locked look: no mesh brings the lock, and the count of 0 no badge.
  Card(root, "emptyCard", 370, nullptr, "Whale", 0, true);

  // Buttons.
  GameObject* play = UiBox("playButton", root, {0.5f, 0}, {110, 170}, {560, 150}, Color::FromHex(0xf7b733), 44);
  play->AddComponent<Button>();
  UiBox("playIcon", play->transform(), {0, 0.5f}, {80, 0}, {70, 70}, Color::White(), 0, "play");
  UiText("playLabel", play->transform(), "Battle!", 64, Color::White());
  GameObject* video = UiBox("videoButton", root, {0, 0}, {150, 170}, {200, 150}, Color::FromHex(0x9b59b6), 44);
  video->AddComponent<Button>();
  UiBox("videoIcon", video->transform(), {0.5f, 0.5f}, {0, 14}, {80, 80}, Color::White(), 0, "video");
  GameObject* free = GameObject::CreateUI("videoText", video->transform());
  free->rectTransform()->Place({0.5f, 0}, {0, 28}, {200, 44});
  UiText("videoLabel", free->transform(), "FREE", 34, Color::White());

  // A faded hint line, through a canvas group.
  GameObject* hint = GameObject::CreateUI("hint", root);
  hint->rectTransform()->Place({0.5f, 0}, {0, 740}, {900, 80});
  // The group's alpha multiplies that of its children: the backing's 0.6 comes out as 0.48, while
  // the opaque text drops to 0.8.
  hint->AddComponent<CanvasGroup>()->alpha = 0.8f;
  // Comes first among the children so that it lies behind the text and the icons.
  UiBox("hintBack", hint->transform(), {0.5f, 0.5f}, {0, 0}, {900, 80}, {0.02f, 0.06f, 0.12f, 0.6f}, 40);
  UiText("hintText", hint->transform(), "Tap three animals to merge a hero", 38, Color::White());
  UiBox("heart", hint->transform(), {0, 0.5f}, {40, 0}, {48, 48}, Color::FromHex(0xff5a7a), 0, "heart");
  UiBox("sword", hint->transform(), {1, 0.5f}, {-40, 0}, {52, 52}, Color::FromHex(0xdfe6ee), 0, "sword");
}

// Nothing is built here; the scene manager receives the function to call for the scene.
void RegisterDemoScene(int buildIndex) { SceneManager::Get().Register("Demo", buildIndex, BuildDemoScene); }

}  // namespace app
