/*
 * Lays out the art on a battlefield and lets two buttons step through themes and camera views.
 * BuildArtGallery creates the camera, light and render settings, one floor for each theme, the
 * models and the canvas, and stores what must change later in an ArtGalleryControl. The button
 * callbacks call that control's ShowTheme and ShowView with the next index, wrapping at the end.
 * The same two methods set the opening state, so they run last, once their handles are filled.
 */
#include "game/content/ArtGallery.h"

#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/content/ArtBattlefield.h"
#include "game/content/ArtEffects.h"
#include "game/content/ArtEnemies.h"
#include "game/content/ArtKit.h"
#include "game/content/ArtMergeMachine.h"
#include "game/content/ArtProps.h"

#include <array>
#include <string>

namespace content {
namespace {
using art::Hex;
using engine::GameObject;
using engine::Vec3;

// The layer is shared by the canvas and its buttons, and the main camera masks it out so that it
// does not draw them as part of the scene.
constexpr int kUiLayer = 5;

const char* ThemeName(int theme) {
  switch (theme) {
    case 1: return "Kelp forest";
    case 2: return "Sunken ship";
    // Theme 0 and any number without a case of its own get this name, so a new theme needs a case
    // here.
    default: return "Coral reef";
  }
}

struct View {
  Vec3 eye, target;
  float fov;
};
// The order here is the order in which the view button steps. Positions follow the layout in
// BuildArtGallery: the last view looks at x = 9, z = 14, where the hero machine stands, so moving
// a group means moving its view too. With fewer entries than the count, the rest would be zeros,
// with a field of view of 0.
constexpr std::array<View, kArtGalleryViewCount> kViews = {{
    {{0, 14, -20}, {0, 0, 1.5f}, 55},          // everything
    {{0, 6, -11.5f}, {0, 1.3f, 1.5f}, 55},     // the enemies
    {{0, 9, 1.5f}, {0, 1.5f, 14}, 50},          // the machine
    {{0, 4.2f, -20.5f}, {0, 0.7f, -10.0f}, 50},  // the props
    {{0, 15, -15}, {0, 0, 0}, 55},             // the field as the battle camera sees it
    {{9, 9, 1.5f}, {9, 1.5f, 14}, 50},         // the hero machine
}};

// Turns its object slowly so a model shows every side.
class Turntable : public engine::Behaviour {
 public:
  float speed = 25;
  // Scaling by the frame time keeps the spin equally fast at any frame rate.
  void OnUpdate() override { transform()->Rotate({0, speed * engine::Time::deltaTime(), 0}); }
};

// Keeps the gallery's state: which battlefield and which view is shown.
class ArtGalleryControl : public engine::Behaviour {
 public:
  engine::Handle<GameObject> floors[kBattlefieldThemeCount];
  engine::Handle<engine::Camera> camera;
  engine::Handle<engine::RenderSettings> settings;
  engine::Handle<engine::Light> light;
  engine::Handle<engine::Text> themeLabel;
  int theme = 0;
  int view = 0;

  // Every floor already exists, so a switch only changes which one is active. An index outside the
  // range would hide them all.
  void ShowTheme(int t) {
    theme = t;
    for (int i = 0; i < kBattlefieldThemeCount; ++i)
      if (GameObject* f = floors[i].Get()) f->SetActive(i == t);
    if (settings.Get()) ApplyThemeSettings(t, *settings.Get(), camera.Get(), light.Get());
    if (engine::Text* label = themeLabel.Get()) label->text = ThemeName(t);
  }
  void ShowView(int v) {
    view = v;
    engine::Camera* cam = camera.Get();
    if (!cam) return;
    const View& shot = kViews[static_cast<size_t>(v)];
    // The position is set first because LookAt works out the direction from where the camera is
    // now.
    cam->transform()->SetPosition(shot.eye);
    cam->transform()->LookAt(shot.target);
    cam->fieldOfView = shot.fov;
  }
};

GameObject* Button(engine::Transform* canvas, const char* name, engine::Vec2 pos, const char* label, engine::Text** text) {
  GameObject* g = GameObject::CreateUI(name, canvas);
  g->SetLayer(kUiLayer);
  g->rectTransform()->Place({0.5f, 0}, pos, {300, 110});
  auto* img = g->AddComponent<engine::Image>();
  img->color = Hex(0xffd166);
  img->cornerRadius = 36;
  g->AddComponent<engine::Button>();
  GameObject* t = GameObject::CreateUI(std::string(name) + "Text", g->transform());
  t->SetLayer(kUiLayer);
  t->rectTransform()->Stretch();
  auto* tx = t->AddComponent<engine::Text>();
  tx->text = label;
  tx->fontSize = 40;
  tx->color = Hex(0x33414e);
  tx->bold = true;
  // Callers that change the label later pass a pointer to receive it; others pass null.
  if (text) *text = tx;
  return g;
}
}  // namespace

void BuildArtGallery() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->cullingMask = ~(1u << kUiLayer);
  GameObject* sun = GameObject::Create("Directional Light");
  auto* light = sun->AddComponent<engine::Light>();
  sun->transform()->SetEulerAngles({50, -30, 0});
  GameObject* env = GameObject::Create("RenderSettings");
  auto* settings = env->AddComponent<engine::RenderSettings>();

  GameObject* control = GameObject::Create("ArtGallery");
  auto* gallery = control->AddComponent<ArtGalleryControl>();
  gallery->camera = camera;
  gallery->settings = settings;
  gallery->light = light;
  for (int t = 0; t < kBattlefieldThemeCount; ++t) {
    GameObject* floor = GameObject::Create("Battlefield" + std::to_string(t));
    BuildBattlefield(*floor, t);
    gallery->floors[t] = floor;
  }

  // Props in the front row, small things first.
  struct Prop {
    const char* name;
    void (*build)(GameObject&);
    float x, y, z, scale;
  };
  // Each entry pairs a build function with a place and an even scale. The function pointer also
  // identifies the prop in the loop below, where it decides which ones spin and which one is
  // tilted.
  const Prop props[] = {
      {"Cage", BuildCage, -1.9f, 0, -8.5f, 1},          {"IceCrytal", BuildIceCrystal, 0.2f, 0, -8.5f, 0.9f},
      {"Tentacle", BuildTentacle, 2.1f, 0, -8.5f, 2},    {"Coin", BuildCoin, -1.8f, 0.4f, -11.5f, 1.2f},
      {"Bullet", BuildBulletModel, -0.6f, 0.5f, -11.5f, 1.6f}, {"Missile", BuildMissileModel, 0.6f, 0.5f, -11.5f, 1.6f},
      {"LavaDrop", BuildLavaDrop, 1.8f, 0.5f, -11.5f, 1.4f},
  };
  for (const Prop& p : props) {
    GameObject* g = GameObject::Create(p.name);
    g->transform()->SetPosition({p.x, p.y, p.z});
    g->transform()->SetLocalScale(Vec3(p.scale));
    p.build(*g);
    if (p.build == BuildCoin || p.build == BuildMissileModel || p.build == BuildBulletModel) g->AddComponent<Turntable>()->speed = 60;
    if (p.build == BuildLavaDrop) g->transform()->SetEulerAngles({70, 20, 0});  // falling, its tail up
  }

  // The enemies in two rows facing the camera.
  for (size_t i = 0; i < kAllEnemyTypes.size(); ++i) {
    GameObject* e = GameObject::Create(game::ToString(kAllEnemyTypes[i]));
    // Rows of three soldiers, then the two bosses at the back.
    float x = i < 6 ? -2.2f + 2.2f * static_cast<float>(i % 3) : (i == 6 ? -1.6f : 1.6f);
    // This relies on kAllEnemyTypes listing the six soldiers before the two bosses. Index 4, for
    // example, gives 4 % 3 = 1, so x = 0 in the second row at z = 1.5; index 6 is the first boss,
    // at x = -1.6, z = 4.8.
    float z = i < 3 ? -1.5f : i < 6 ? 1.5f : 4.8f;
    e->transform()->SetPosition({x, 0, z});
    // The models face +Z and the enemy view looks from -Z, so half a turn shows their faces.
    e->transform()->SetEulerAngles({0, 180, 0});
    if (i >= 6) e->transform()->SetLocalScale(Vec3(0.85f));
    BuildEnemyModel(*e, kAllEnemyTypes[i]);
  }

  // The animal machine, and the hero machine beside it.
  for (MergeMachineStyle style : {MergeMachineStyle::Animals, MergeMachineStyle::Heroes}) {
    bool heroes = style == MergeMachineStyle::Heroes;
    GameObject* machine = GameObject::Create(heroes ? "HeroMergeMachine" : "MergeMachine");
    machine->transform()->SetPosition({heroes ? 9.0f : 0.0f, 0, 14});
    BuildMergeMachine(*machine, style);
    for (engine::Transform* child : machine->transform()->children()) {
      const std::string& n = child->gameObject()->name();
      // Hides these two effects so the machine is shown at rest. They are found by name among the
      // direct children only, so the strings have to match the names BuildMergeMachine gives them.
      if (n == "mergingFx" || n == "spawnHeroFx") child->gameObject()->SetActive(false);
    }
  }

  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->SetLayer(kUiLayer);
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::Canvas>();
  engine::Text* themeText = nullptr;
  // The buttons are 300 wide with centres 340 apart, which leaves a gap of 40 between them.
  GameObject* themeButton = Button(canvas->transform(), "themeButton", {-170, 110}, ThemeName(0), &themeText);
  GameObject* viewButton = Button(canvas->transform(), "viewButton", {170, 110}, "View", nullptr);
  gallery->themeLabel = themeText;
  // The callbacks capture a handle, not a raw pointer, and check it on each click, so a click does
  // nothing once the control is gone.
  engine::Handle<ArtGalleryControl> handle = gallery;
  themeButton->GetComponent<engine::Button>()->onClick.Add([handle]() {
    if (ArtGalleryControl* g = handle.Get()) g->ShowTheme((g->theme + 1) % kBattlefieldThemeCount);
  });
  viewButton->GetComponent<engine::Button>()->onClick.Add([handle]() {
    // The remainder wraps the index: after view 5 comes (5 + 1) % 6 = 0.
    if (ArtGalleryControl* g = handle.Get()) g->ShowView((g->view + 1) % kArtGalleryViewCount);
  });
  // Until this call all the floors are active on top of each other. It leaves only theme 0 showing
  // and applies that theme's settings.
  gallery->ShowTheme(0);
  gallery->ShowView(0);
}

void RegisterArtGallery() { engine::SceneManager::Get().Register("ArtGallery", kArtGalleryBuildIndex, BuildArtGallery); }

}  // namespace content
