/*
 * Builds the first screen in code: camera, shared managers, and one canvas that holds the splash
 * art, the story, the age choice and a second loading overlay. BuildSplashScene creates these and
 * hands them to a SplashLoading component, which receives the references and settings for running
 * the sequence. The splash art is moved by one looping idle animation whose timelines refer to
 * objects by name. BuildSeaBackdrop and ModelBone sit outside the private namespace, so other
 * screens can use them too.
 */
#include "game/content/SplashScene.h"

#include "game/content/AdContent.h"
#include "game/content/AgeScreen.h"
#include "game/content/HeroModels.h"
#include "game/content/LoadingOverlay.h"
#include "game/content/PopupKit.h"
#include "game/content/SceneAudio.h"
#include "game/content/StoryScreen.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/analytics/Analytic.h"
#include "game/data/GameTypes.h"
#include "game/flow/SplashLoading.h"
#include "game/flow/StoryUI.h"
#include "game/flow/UISelectAge.h"
#include "game/foundation/GameUtil.h"
#include "game/foundation/Layers.h"
#include "game/merge/SkeletonGraphic.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using popupkit::Deco;
using popupkit::UiText;

// Above the game's screens (the splash fades over the home screen), below the loading overlay (a reset
// from the settings fades the overlay away over the splash), the ads and the consent form.
constexpr int kSplashSortingOrder = 70;
constexpr float kFillSpeed = 1.2f;
constexpr float kWaitMRectSeconds = 1.5f;

const Color kDeep = Color::FromHex(0x0b3d63);
const Color kGold = Color::FromHex(0xffd166);
const Color kFoam = Color::FromHex(0xeaf6ff);

// An empty full-screen holder; anything visible is added by the caller.
GameObject* Layer(const char* name, Transform* parent) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->SetLayer(foundation::Layers::UI);
  g->rectTransform()->Stretch();
  return g;
}

// A rising bubble the splash's idle animation moves.
void Bubble(const std::string& name, Transform* parent, Vec2 pos, float size) {
  GameObject* g = Deco("bubble", parent, {0.5f, 0}, pos, {size, size}, {1, 1, 1, 0.28f}, 0, "circle");
  // The idle timeline refers to each bubble by this name, so the shared "bubble" is replaced with
  // a numbered one.
  g->SetName(name);
  Deco("shine", g->transform(), {0.3f, 0.7f}, {0, 0}, {size * 0.3f, size * 0.3f}, {1, 1, 1, 0.7f}, 0, "circle");
}

// The title with its tag line, a glow behind it.
void Title(Transform* parent, float y, float size) {
  // The object name "title" is what the splash's idle timeline moves. All measures follow from
  // `size`: with 150 the box is 300 high and the tag line is set at 48.
  GameObject* title = GameObject::CreateUI("title", parent);
  title->SetLayer(foundation::Layers::UI);
  title->rectTransform()->Place({0.5f, 1}, {0, y}, {1000, size * 2});
  Deco("glow", title->transform(), {0.5f, 0.5f}, {0, 0}, {1100, size * 2.6f}, {0.02f, 0.12f, 0.25f, 0.55f}, 0, "soft");
  UiText("titleText", title->transform(), {0.5f, 0.5f}, {0, 10}, {1000, size * 1.3f}, "TIDEMERGE", size, kGold,
         {0.12f, 0.07f, 0.02f, 0.85f});
  UiText("tagline", title->transform(), {0.5f, 0.5f}, {0, -size * 0.85f}, {900, size * 0.5f},
         engine::Localization::Get("splash_tagline"), size * 0.32f, kFoam, {0, 0, 0, 0.5f});
}

// The splash: the reef, the five animals, the title and the loading bar.
GameObject* BuildSplashArt(Transform* parent, game::SplashLoading& boot) {
  GameObject* splash = Layer("splash", parent);
  // The backdrop is added before the art and the loading bar so that it lies behind both.
  BuildSeaBackdrop(splash->transform());
  GameObject* art = Layer("splashArt", splash->transform());
  auto* skeleton = art->AddComponent<game::SkeletonGraphic>();
  struct Spot {
    game::AnimalType animal;
    Vec2 pos;
    float scale, yaw;
  };
  // The y values are measured up from the bottom of a 1920 high screen; the loop turns them into
  // offsets from the centre.
  const Spot spots[] = {{game::AnimalType::Crab, {-350, 440}, 185, 165},
                        {game::AnimalType::Squid, {-175, 470}, 185, 185},
                        {game::AnimalType::Whale, {20, 450}, 210, 200},
                        {game::AnimalType::LightingFish, {235, 580}, 185, 215},
                        {game::AnimalType::Shark, {380, 730}, 180, 235}};
  // The animals' and the title's timelines have equal keys at 0 and 2.4, so those movements repeat
  // without a jump. Changing the length means moving their last keys as well.
  game::SkeletonAnimation idle{"idle", 2.4f, game::RibbonMotion::Still, {}};
  int i = 0;
  for (const Spot& s : spots) {
    std::string name = "animal" + std::to_string(i);
    // Subtracting 960, half of 1920, fits the centre anchor used by ModelBone: a height of 440
    // becomes -520. The name goes to the outer bone while the returned holder is the stage inside
    // it, so the idle movement does not disturb the model's scale and yaw.
    Transform* holder = ModelBone(name, art->transform(), s.pos - Vec2(0, 960), s.scale, s.yaw);
    BuildAnimalModel(*holder->gameObject(), s.animal);
    // Done after the model is built, so that its parts are there. The main camera leaves out the
    // UI layer, so the animals are not drawn a second time as world objects.
    foundation::GameUtil::SetLayer(holder->gameObject(), foundation::Layers::UI);
    // Neighbours move in opposite directions, 16 units up or down, so the group does not bob as
    // one block.
    float lift = i % 2 ? 16.0f : -16.0f;
    idle.timelines.push_back({name, {{0, {0, 0}}, {1.2f, {0, lift}}, {2.4f, {0, 0}}}});
    ++i;
  }
  const Vec2 bubbles[] = {{-430, 380}, {-250, 300}, {160, 340}, {330, 420}, {460, 300}, {-40, 380}};
  i = 0;
  for (Vec2 b : bubbles) {
    std::string name = "bubble" + std::to_string(i);
    Bubble(name, art->transform(), b, 26.0f + 12.0f * static_cast<float>(i % 3));
    // Each bubble sets off 0.35 seconds after the one before it; bubble 2, for instance, waits
    // 0.7.
    float start = 0.35f * static_cast<float>(i);
    idle.timelines.push_back({name,
                              {{0, {0, 0}, 0, {1, 1}, 0},
                               {start, {0, 0}, 0, {1, 1}, 0},
                               {start + 0.2f, {0, 40}, 0, {1, 1}, 1},
                               {start + 1.3f, {8, 520}, 0, {1.2f, 1.2f}, 0},
                               {2.4f, {8, 520}, 0, {1.2f, 1.2f}, 0}}});
    ++i;
  }
  Title(art->transform(), -430, 150);
  idle.timelines.push_back({"title", {{0, {0, 0}}, {1.2f, {0, 12}}, {2.4f, {0, 0}}}});
  // The list has to be set before SetAnimation asks for "idle" by name. `idle` is moved from here
  // and must not be used afterwards, so new timelines belong above this line.
  skeleton->animations = {std::move(idle)};
  skeleton->SetAnimation(0, "idle", true);

  // The loading bar on the sand.
  GameObject* bar = Deco("loadingBar", splash->transform(), {0.5f, 0}, {0, 170}, {780, 64}, {0.04f, 0.14f, 0.24f, 0.85f}, 32);
  GameObject* fill = Deco("fillImage", bar->transform(), {0.5f, 0.5f}, {0, 0}, {760, 44}, Color::FromHex(0x2ecc71), 22);
  auto* fillImage = fill->GetComponent<engine::Image>();
  // A horizontal fill shows the bar in proportion to fillAmount without resizing it. It starts
  // empty, and the image is handed to `boot` below, which is why this function takes the component
  // as well as the parent.
  fillImage->type = engine::ImageType::Filled;
  fillImage->fillMethod = engine::FillMethod::Horizontal;
  fillImage->fillAmount = 0;
  Deco("shine", fill->transform(), {0.5f, 1}, {0, -11}, {740, 12}, {1, 1, 1, 0.22f}, 6);
  UiText("loadingText", splash->transform(), {0.5f, 0}, {0, 250}, {700, 60}, engine::Localization::Get("splash_loading"), 42,
         kFoam, {0, 0, 0, 0.6f});
  boot.fillImage = fillImage;
  return splash;
}

// The second overlay: shown while the ad plays and the home screen comes in behind it.
GameObject* BuildLoading2(Transform* parent) {
  GameObject* overlay = Layer("loading2", parent);
  // Lets the whole overlay fade as one.
  overlay->AddComponent<engine::CanvasGroup>();
  // It covers the screen, so nothing behind it can be pressed while it is up.
  auto* shade = overlay->AddComponent<engine::Image>();
  shade->color = kDeep;
  BuildSeaBackdrop(overlay->transform());
  Title(overlay->transform(), -700, 120);
  UiText("loading2Text", overlay->transform(), {0.5f, 0.5f}, {0, -120}, {800, 70}, engine::Localization::Get("splash_getting_ready"),
         46, kFoam, {0, 0, 0, 0.5f});
  // The dots stand at -70, 0 and 70 with opacities of 0.5, 0.7 and 0.9, brighter towards the
  // right.
  for (int i = 0; i < 3; ++i)
    Deco("dot", overlay->transform(), {0.5f, 0.5f}, {-70.0f + 70.0f * static_cast<float>(i), -220}, {34, 34},
         {1, 1, 1, 0.5f + 0.2f * static_cast<float>(i)}, 0, "circle");
  // Stays hidden until it is switched on through the reference given to SplashLoading.
  overlay->SetActive(false);
  return overlay;
}

}  // namespace

void BuildSeaBackdrop(Transform* parent, bool floor, float floorLift) {
  // The size given here is only a start value, since the stretch on the next line fits the
  // backdrop to its parent.
  GameObject* sea = Deco("seaBackdrop", parent, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, kDeep);
  sea->rectTransform()->Stretch();
  Transform* t = sea->transform();
  // Lighter water towards the surface, in soft bands.
  Deco("surface3", t, {0.5f, 1}, {0, -520}, {1400, 1040}, {0.16f, 0.5f, 0.72f, 0.5f}, 0, "soft");
  Deco("surface2", t, {0.5f, 1}, {0, -300}, {1500, 700}, {0.3f, 0.66f, 0.85f, 0.45f}, 0, "soft");
  Deco("surface1", t, {0.5f, 1}, {0, -60}, {1600, 260}, {0.6f, 0.85f, 0.96f, 0.5f}, 0, "soft");
  // Each row holds the x offset, the width and the opacity of one shaft.
  const float shafts[][3] = {{-330, 130, 0.1f}, {-60, 90, 0.08f}, {250, 160, 0.11f}, {470, 80, 0.07f}};
  for (const auto& s : shafts) Deco("lightShaft", t, {0.5f, 1}, {s[0], -560}, {s[1], 1200}, {1, 1, 1, s[2]}, 0, "soft");
  // Without a floor only the water is drawn, and floorLift has no effect.
  if (!floor) return;
  const float y = floorLift;
  // The sand reaches down to the screen's bottom edge however high its top is.
  Deco("duneBack", t, {0.5f, 0}, {-260, (120 + y) / 2}, {1100, 420 + y}, Color::FromHex(0xc9ad72), 210);
  Deco("duneFront", t, {0.5f, 0}, {300, (60 + y) / 2}, {1200, 380 + y}, Color::FromHex(0xe3cf9a), 190);
  // Each row holds x, y, width and height. Plants, corals and the shell rise by the full lift, so
  // they keep their place on the sand.
  const float weeds[][4] = {{-470, 330, 90, 260}, {-420, 300, 70, 190}, {455, 300, 90, 280}, {500, 280, 60, 180}};
  for (const auto& w : weeds) Deco("weed", t, {0.5f, 0}, {w[0], w[1] + y}, {w[2], w[3]}, Color::FromHex(0x2f9e7a), 0, "tentacle");
  Deco("coral", t, {0.5f, 0}, {-300, 250 + y}, {110, 110}, Color::FromHex(0xff7f6e), 0, "star");
  Deco("coral", t, {0.5f, 0}, {370, 215 + y}, {90, 90}, Color::FromHex(0xff9ecd), 0, "star");
  Deco("shell", t, {0.5f, 0}, {120, 190 + y}, {60, 46}, Color::FromHex(0xfff1d6), 20);
}

// Makes two levels: a named bone that animations can move, and a stage inside it that carries the
// model's scale and rotation. The stage is returned, so a caller who needs the bone has to find it
// by name or take the parent.
Transform* ModelBone(const std::string& name, Transform* parent, Vec2 pos, float pixelsPerUnit, float yaw) {
  GameObject* bone = GameObject::CreateUI(name, parent);
  bone->SetLayer(foundation::Layers::UI);
  bone->rectTransform()->Place({0.5f, 0.5f}, pos, {10, 10});
  return popupkit::ModelStage(bone->transform(), {0, 0, -200}, pixelsPerUnit, {-12, yaw, 0});
}

// Only hands over the builder, which runs when the scene manager loads the scene.
void RegisterSplashScene() { engine::SceneManager::Get().Register(kSplashSceneName, kSplashSceneIndex, BuildSplashScene); }

// The order matters in places: the managers and overlay come before the canvas, the scaler before
// the age screen that takes it, and the click sounds after the screens.
void BuildSplashScene() {
  // The story's skip is reported, so analytics is up from the first screen.
  game::Analytic::Instance();
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->SetTag("MainCamera");
  auto* camera = camObject->AddComponent<engine::Camera>();
  camera->backgroundColor = kDeep;
  // Excludes the UI and render texture layers, so this camera draws neither; in this scene it
  // mainly supplies the background colour.
  camera->cullingMask = ~(foundation::Layers::UI_MASK | foundation::Layers::RENDER_TEXTURE_MASK);
  AddAdManagers();
  // The overlay every later scene change goes through exists from the first screen on.
  EnsureLoadingOverlay();
  AddBackgroundMusic();

  GameObject* root = GameObject::CreateUI("SplashLoading", nullptr);
  root->SetLayer(foundation::Layers::UI);
  // Added before BuildAgeScreen is called, which is given this component through GetComponent.
  root->AddComponent<engine::CanvasScaler>();
  root->AddComponent<engine::Canvas>()->sortingOrder = kSplashSortingOrder;
  auto* boot = root->AddComponent<game::SplashLoading>();
  boot->sceneName = "Merge";
  boot->fillSpeed = kFillSpeed;
  boot->activeAgeUI = true;
  boot->waitMRectTimeOut = kWaitMRectSeconds;
  Transform* canvas = root->transform();
  // The four screens are siblings created from back to front: the splash lies lowest and the
  // second loading overlay covers the story and the age choice.
  boot->splash = BuildSplashArt(canvas, *boot);
  boot->storyUI = BuildStoryScreen(canvas);
  boot->uiSelectAge = BuildAgeScreen(canvas, root->GetComponent<engine::CanvasScaler>());
  boot->loading2 = BuildLoading2(canvas);
  // Comes last so that the buttons of all the screens are already under root.
  AddClickSounds(root);
}

}  // namespace content
