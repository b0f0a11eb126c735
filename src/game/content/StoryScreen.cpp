/*
 * Builds the opening story as one UI tree under the canvas and hands back the component that runs
 * it. Each page is an object on a shared stage holding named actors, and each has two keyframed
 * animations, an entrance and an idle. Builders and animations meet only through strings: a
 * timeline finds its target by a path such as "page2/boss", and the page list finds its animations
 * by "page2" and "page2_idle". A renamed actor or page must therefore be changed on both sides.
 * The stage, animations, page list, text and buttons are all wired into the story before the root
 * is switched off.
 */
#include "game/content/StoryScreen.h"

#include "game/content/ArtEnemies.h"
#include "game/content/ArtMergeMachine.h"
#include "game/content/HeroModels.h"
#include "game/content/PopupKit.h"
#include "game/content/SplashScene.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/data/GameTypes.h"
#include "game/flow/StoryUI.h"
#include "game/foundation/GameUtil.h"
#include "game/foundation/Layers.h"
#include "game/merge/SkeletonGraphic.h"

#include <string>
#include <vector>

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using game::AnimalType;
using game::BoneKey;
using game::EnemyType;
using game::SkeletonAnimation;
using namespace popupkit;

// Drives the opacity timelines and the page list, while the actors and animations are written out
// page by page. A sixth page needs this count raised, a block in BuildPages, a pair of animations
// and a "story_6" text key.
constexpr int kPageCount = 5;
const Color kPanel{0.03f, 0.1f, 0.19f, 0.88f};

// Serves both as the page object's name and as the name of its entrance animation, so the two stay
// equal.
std::string PageName(int page) { return "page" + std::to_string(page); }
// The actor has to be a direct child of its page object for this path to fit.
std::string Bone(int page, const char* actor) { return PageName(page) + "/" + actor; }

// Offsets are measured from where BuildPages put the actor, so {0, 0} means its resting place
// there. Scale is the same on both axes, and a key that gives neither scale nor alpha means full
// size and fully opaque.
BoneKey At(float t, Vec2 offset, float scale = 1, float alpha = 1) { return {t, offset, 0, {scale, scale}, alpha}; }

// --- the actors -----------------------------------------------------------------------------------------

void UiLayer(Transform* holder) { foundation::GameUtil::SetLayer(holder->gameObject(), foundation::Layers::UI); }

// The holder carries the name, position and scale, and the model goes inside it, so the animation
// moves the holder and never needs to know the model's parts. The layer is set after the build,
// when those parts exist.
void Animal(Transform* page, const char* name, AnimalType animal, Vec2 pos, float scale, float yaw) {
  Transform* holder = ModelBone(name, page, pos, scale, yaw);
  BuildAnimalModel(*holder->gameObject(), animal);
  UiLayer(holder);
}

void Hero(Transform* page, const char* name, const std::string& model, Vec2 pos, float scale, float yaw = 200) {
  Transform* holder = ModelBone(name, page, pos, scale, yaw);
  BuildHeroModel(*holder->gameObject(), model);
  UiLayer(holder);
}

void Enemy(Transform* page, const char* name, EnemyType type, Vec2 pos, float scale, float yaw) {
  Transform* holder = ModelBone(name, page, pos, scale, yaw);
  BuildEnemyModel(*holder->gameObject(), type);
  UiLayer(holder);
}

// The name is fixed, so a page can hold one machine that a path can tell apart.
void Machine(Transform* page, Vec2 pos, float scale) {
  Transform* holder = ModelBone("machine", page, pos, scale, 180);
  BuildMergeMachine(*holder->gameObject(), MergeMachineStyle::Animals);
  // On the canvas models draw in hierarchy order: the see-through tank goes last so it hides nothing.
  if (Transform* glass = holder->Find("Glass")) glass->SetAsLastSibling();
  UiLayer(holder);
}

void Sparkle(Transform* page, const char* name, Vec2 pos, float size) {
  Deco(name, page, {0.5f, 0.5f}, pos, {size, size}, Color::FromHex(0xffe38a), 0, "star");
}

// The CanvasGroup gives the page one opacity for all its actors, which is what the page keys in
// ShowOnly fade. Stretching it over the stage keeps the actors' middle anchor at the stage's
// middle.
Transform* Page(Transform* skeleton, int page) {
  GameObject* g = GameObject::CreateUI(PageName(page), skeleton);
  g->SetLayer(foundation::Layers::UI);
  g->rectTransform()->Stretch();
  g->AddComponent<engine::CanvasGroup>();
  return g->transform();
}

// --- the animations -------------------------------------------------------------------------------------

// Every animation keys every page's opacity, so one page shows at a time; `fadeIn` brings its own in.
void ShowOnly(SkeletonAnimation& a, int page, bool fadeIn) {
  for (int p = 1; p <= kPageCount; ++p) {
    if (p != page) {
      // Hidden pages get a single key, so there is no second value to fade towards.
      a.timelines.push_back({PageName(p), {At(0, {0, 0}, 1, 0)}});
    } else if (fadeIn) {
      a.timelines.push_back({PageName(p), {At(0, {0, 0}, 1, 0), At(0.35f, {0, 0}, 1, 1)}});
    } else {
      a.timelines.push_back({PageName(p), {At(0, {0, 0}, 1, 1)}});
    }
  }
}

// Adds a timeline without looking for an earlier one, so call it once per actor in an animation.
void Keys(SkeletonAnimation& a, int page, const char* actor, std::vector<BoneKey> keys) {
  a.timelines.push_back({Bone(page, actor), std::move(keys)});
}

// A gentle bob over `length` seconds, starting up or down.
void Bob(SkeletonAnimation& a, int page, const char* actor, float length, float lift, Vec2 at = {0, 0}) {
  // A negative lift dips first. The first and last keys are equal, so a repeat has no jump as long
  // as the length passed matches the animation's duration.
  Keys(a, page, actor, {At(0, at), At(length / 2, at + Vec2(0, lift)), At(length, at)});
}

// Shrinks and dims at `phase`, swells 0.4 s later, then returns to normal. Keys stay in time order
// only while phase is above 0 and phase + 0.4 is below length: with length 1.6 and phase 0.7 they
// fall at 0, 0.7, 1.1 and 1.6.
void Twinkle(SkeletonAnimation& a, int page, const char* actor, float length, float phase) {
  Keys(a, page, actor, {At(0, {0, 0}, 1), At(phase, {0, 0}, 0.35f, 0.5f), At(phase + 0.4f, {0, 0}, 1.1f), At(length, {0, 0}, 1)});
}

SkeletonAnimation Anim(const std::string& name, float duration) { return {name, duration, game::RibbonMotion::Still, {}}; }

// Each page adds its entrance and then its idle. Where an idle takes over a moved actor, it has to
// start from about the entrance's last key, or the actor jumps at the change.
std::vector<SkeletonAnimation> StoryAnimations() {
  std::vector<SkeletonAnimation> all;
  // 1: the reef at peace. The friends swim in from both sides.
  SkeletonAnimation a = Anim("page1", 2.0f);
  ShowOnly(a, 1, true);
  Keys(a, 1, "crab", {At(0, {-700, 0}), At(1.1f, {0, 0})});
  // The start is keyed twice to hold the squid outside the stage until 0.2 s; with one key it
  // would set off at once. The other late starters use the same pair.
  Keys(a, 1, "squid", {At(0, {-700, 0}), At(0.2f, {-700, 0}), At(1.3f, {0, 0})});
  Keys(a, 1, "whale", {At(0, {0, -500}), At(0.3f, {0, -500}), At(1.5f, {0, 0})});
  Keys(a, 1, "shark", {At(0, {700, 0}), At(0.4f, {700, 0}), At(1.7f, {0, 0})});
  Keys(a, 1, "fish", {At(0, {700, 0}), At(0.6f, {700, 0}), At(2.0f, {0, 0})});
  all.push_back(std::move(a));
  // The previous animation was moved into the list, so `a` gets a fresh value before it is used
  // again.
  a = Anim("page1_idle", 2.4f);
  ShowOnly(a, 1, false);
  Bob(a, 1, "crab", 2.4f, 10);
  Bob(a, 1, "squid", 2.4f, -18);
  Bob(a, 1, "whale", 2.4f, 14);
  Bob(a, 1, "shark", 2.4f, -22);
  Bob(a, 1, "fish", 2.4f, 24);
  // Bubbles are transparent at both ends of the cycle, which hides the drop from 700 up back to
  // the start.
  for (const char* b : {"bubble1", "bubble2", "bubble3"})
    Keys(a, 1, b, {At(0, {0, 0}, 1, 0), At(0.3f, {0, 60}, 1, 1), At(2.4f, {20, 700}, 1.3f, 0)});
  all.push_back(std::move(a));

  // 2: the junk monsters march in and the water darkens; the friends huddle and tremble.
  a = Anim("page2", 2.0f);
  ShowOnly(a, 2, true);
  Keys(a, 2, "gloom", {At(0, {0, 0}, 1, 0), At(1.4f, {0, 0}, 1, 1)});
  Keys(a, 2, "boss", {At(0, {800, 0}), At(0.3f, {800, 0}), At(1.6f, {0, 0})});
  Keys(a, 2, "can", {At(0, {800, 0}), At(0.6f, {800, 0}), At(1.8f, {0, 0})});
  Keys(a, 2, "bottle", {At(0, {800, 0}), At(0.8f, {800, 0}), At(2.0f, {0, 0})});
  // The friends hold still until 1.6 s, when the boss arrives, then back away. Their last offsets
  // are repeated as `home` in page2_idle, so change both together.
  Keys(a, 2, "crab", {At(0, {0, 0}), At(1.6f, {0, 0}), At(2.0f, {-60, 0})});
  Keys(a, 2, "squid", {At(0, {0, 0}), At(1.6f, {0, 0}), At(2.0f, {-50, 10})});
  Keys(a, 2, "fish", {At(0, {0, 0}), At(1.6f, {0, 0}), At(2.0f, {-40, 20})});
  all.push_back(std::move(a));
  a = Anim("page2_idle", 1.2f);
  ShowOnly(a, 2, false);
  Keys(a, 2, "gloom", {At(0, {0, 0})});
  Keys(a, 2, "boss", {At(0, {0, 0}), At(0.6f, {-18, 6}), At(1.2f, {0, 0})});
  Keys(a, 2, "can", {At(0, {0, 0}), At(0.6f, {14, 10}), At(1.2f, {0, 0})});
  Keys(a, 2, "bottle", {At(0, {0, 0}), At(0.6f, {-10, 12}), At(1.2f, {0, 0})});
  for (const char* friendName : {"crab", "squid", "fish"}) {
    // The first letter picks the friend's offset, and whatever is not 'c' or 's' gets the fish's.
    // A new friend needs its own case here.
    Vec2 home = friendName[0] == 'c' ? Vec2(-60, 0) : friendName[0] == 's' ? Vec2(-50, 10) : Vec2(-40, 20);
    std::vector<BoneKey> shiver;
    // Nine keys 0.15 s apart end at 1.2 s, the idle's duration. Even keys sit 5 left of home and
    // odd ones 5 right, so the crab swings between -65 and -55 and ends where it began.
    for (int k = 0; k <= 8; ++k) shiver.push_back(At(0.15f * static_cast<float>(k), home + Vec2(k % 2 ? 5.0f : -5.0f, 0)));
    Keys(a, 2, friendName, std::move(shiver));
  }
  all.push_back(std::move(a));

  // 3: the reef's secret rises from the sand, sparkling.
  a = Anim("page3", 1.8f);
  ShowOnly(a, 3, true);
  // Climbs from 900 below, overshoots by 30 at 1.2 s and settles at 1.5 s.
  Keys(a, 3, "machine", {At(0, {0, -900}), At(1.2f, {0, 30}), At(1.5f, {0, 0})});
  // The glow stays invisible until the machine reaches its top at 1.2 s, then spreads to full
  // size.
  Keys(a, 3, "glow", {At(0, {0, 0}, 0.4f, 0), At(1.2f, {0, 0}, 0.4f, 0), At(1.8f, {0, 0}, 1, 1)});
  for (int s = 1; s <= 5; ++s) {
    std::string name = "spark" + std::to_string(s);
    float t = 1.0f + 0.15f * static_cast<float>(s);
    a.timelines.push_back({Bone(3, name.c_str()), {At(0, {0, 0}, 0, 0), At(t, {0, 0}, 0, 0), At(t + 0.3f, {0, 0}, 1.2f, 1),
                                                   At(1.8f + 0.15f * static_cast<float>(s), {0, 0}, 1, 1)}});
  }
  all.push_back(std::move(a));
  a = Anim("page3_idle", 1.6f);
  ShowOnly(a, 3, false);
  Keys(a, 3, "glow", {At(0, {0, 0}, 1), At(0.8f, {0, 0}, 1.12f), At(1.6f, {0, 0}, 1)});
  for (int s = 1; s <= 5; ++s) {
    std::string name = "spark" + std::to_string(s);
    float phase = 0.25f * static_cast<float>(s);
    a.timelines.push_back({Bone(3, name.c_str()), {At(0, {0, 0}), At(phase, {0, 0}, 0.35f, 0.5f), At(phase + 0.4f, {0, 0}, 1.1f),
                                                   At(1.6f, {0, 0})}});
  }
  all.push_back(std::move(a));

  // 4: three friends jump in... flash... a hybrid hero!
  a = Anim("page4", 2.6f);
  ShowOnly(a, 4, true);
  // The jumpers are built at the stage's middle, so their offsets are also stage positions. This
  // point is where BuildPages puts the flash; move both together.
  const Vec2 into{0, -200};
  struct Jumper {
    const char* name;
    Vec2 from;
    float start;
  };
  for (const Jumper& j : {Jumper{"crab", {-380, -120}, 0.3f}, Jumper{"squid", {0, 300}, 0.5f}, Jumper{"whale", {380, -120}, 0.7f}}) {
    // The top of the leap is the midpoint of the path raised by 260. For the crab, (-380, -120)
    // and (0, -200) average to (-190, -160), giving (-190, 100).
    Vec2 top = (j.from + into) * 0.5f + Vec2(0, 260);
    // Each jump takes 0.7 s and shrinks the animal to a fifth, then 0.05 s more removes it. The
    // whale starts last, at 0.7 s, and is gone at 1.45 s, just as the flash begins.
    Keys(a, 4, j.name, {At(0, j.from), At(j.start, j.from), At(j.start + 0.35f, top), At(j.start + 0.7f, into, 0.2f, 1),
                        At(j.start + 0.75f, into, 0, 0)});
  }
  Keys(a, 4, "flash", {At(0, {0, 0}, 0, 0), At(1.45f, {0, 0}, 0, 0), At(1.6f, {0, 0}, 1.5f, 1), At(2.0f, {0, 0}, 3.2f, 0)});
  // The hero starts growing at 1.55 s, while the flash is near its brightest, so the swap from
  // animals to hero is covered.
  Keys(a, 4, "hero", {At(0, {0, -200}, 0, 0), At(1.55f, {0, -200}, 0, 0), At(2.1f, {0, 30}, 1.2f, 1), At(2.6f, {0, 0}, 1, 1)});
  all.push_back(std::move(a));
  a = Anim("page4_idle", 1.6f);
  ShowOnly(a, 4, false);
  // The animals and the flash are keyed hidden again, so the idle states this itself and does not
  // lean on what the entrance left.
  for (const char* j : {"crab", "squid", "whale"}) Keys(a, 4, j, {At(0, into, 0, 0)});
  Keys(a, 4, "flash", {At(0, {0, 0}, 0, 0)});
  Bob(a, 4, "hero", 1.6f, 16);
  Twinkle(a, 4, "spark1", 1.6f, 0.2f);
  Twinkle(a, 4, "spark2", 1.6f, 0.7f);
  all.push_back(std::move(a));

  // 5: the heroes stand together and the junk runs away.
  a = Anim("page5", 2.0f);
  ShowOnly(a, 5, true);
  Keys(a, 5, "sunbeam", {At(0, {0, 0}, 1, 0), At(1.2f, {0, 0}, 1, 1)});
  Keys(a, 5, "heroLeft", {At(0, {0, -600}), At(0.2f, {0, -600}), At(0.9f, {0, 0})});
  Keys(a, 5, "heroMiddle", {At(0, {0, -600}), At(0.9f, {0, 0})});
  Keys(a, 5, "heroRight", {At(0, {0, -600}), At(0.4f, {0, -600}), At(1.1f, {0, 0})});
  // The runners turn to flight around the time the heroes land, sliding right while they shrink
  // and fade. Their last keys are repeated in page5_idle, which keeps them out of sight.
  Keys(a, 5, "runner1", {At(0, {0, 0}), At(0.8f, {0, 0}), At(2.0f, {700, 60}, 0.8f, 0)});
  Keys(a, 5, "runner2", {At(0, {0, 0}), At(1.0f, {0, 0}), At(2.0f, {650, 120}, 0.8f, 0)});
  all.push_back(std::move(a));
  a = Anim("page5_idle", 1.4f);
  ShowOnly(a, 5, false);
  Keys(a, 5, "runner1", {At(0, {700, 60}, 0.8f, 0)});
  Keys(a, 5, "runner2", {At(0, {650, 120}, 0.8f, 0)});
  Bob(a, 5, "heroLeft", 1.4f, 14);
  // The middle hero bobs against the two beside it.
  Bob(a, 5, "heroMiddle", 1.4f, -14);
  Bob(a, 5, "heroRight", 1.4f, 14);
  Keys(a, 5, "sunbeam", {At(0, {0, 0}, 1, 1), At(0.7f, {0, 0}, 1.05f, 0.75f), At(1.4f, {0, 0}, 1, 1)});
  all.push_back(std::move(a));
  return all;
}

// --- the pages' actors ----------------------------------------------------------------------------------

void BuildPages(Transform* skeleton) {
  // Positions are from the middle of the story's stage (1080 x 1360 above the text panel).
  Transform* p = Page(skeleton, 1);
  for (int b = 1; b <= 3; ++b) {
    std::string name = "bubble" + std::to_string(b);
    // The bubbles stand at x -300, -20 and 260.
    Deco(name.c_str(), p, {0.5f, 0.5f}, {-300.0f + 280.0f * static_cast<float>(b - 1), -380}, {40, 40}, {1, 1, 1, 0.35f}, 0, "circle");
  }
  Animal(p, "crab", AnimalType::Crab, {-340, -470}, 190, 160);
  Animal(p, "squid", AnimalType::Squid, {-140, -430}, 200, 180);
  Animal(p, "whale", AnimalType::Whale, {140, -440}, 240, 210);
  Animal(p, "shark", AnimalType::Shark, {300, -150}, 210, 240);
  Animal(p, "fish", AnimalType::LightingFish, {-260, 60}, 200, 150);

  p = Page(skeleton, 2);
  // Added before the page's actors, so it draws behind them and darkens the water without tinting
  // the models.
  GameObject* gloom = Deco("gloom", p, {0.5f, 0.5f}, {0, 0}, {1080, 1360}, {0.1f, 0.03f, 0.16f, 0.55f});
  // Replaces the size given above. The stage ends 560 above the screen's bottom, so reaching 600
  // below it carries the dark 40 past the screen's edge, behind the text panel too.
  gloom->rectTransform()->Stretch(0, -600, 0, 0);
  Animal(p, "fish", AnimalType::LightingFish, {-300, -250}, 180, 150);
  Animal(p, "crab", AnimalType::Crab, {-360, -480}, 180, 150);
  Animal(p, "squid", AnimalType::Squid, {-190, -470}, 180, 160);
  Enemy(p, "boss", EnemyType::BossMilk, {220, -470}, 120, 225);
  Enemy(p, "can", EnemyType::Enemy04, {380, -520}, 140, 220);
  Enemy(p, "bottle", EnemyType::Enemy01, {40, -530}, 150, 215);

  p = Page(skeleton, 3);
  Deco("glow", p, {0.5f, 0.5f}, {0, -150}, {900, 900}, {0.55f, 0.95f, 1.0f, 0.35f}, 0, "soft");
  Machine(p, {0, -520}, 105);
  const Vec2 sparks[] = {{-330, 80}, {300, 180}, {-200, 280}, {380, -80}, {120, 330}};
  // Names run from spark1 to spark5, matching the loops in StoryAnimations; sizes go 60, 70, 80,
  // 60, 70.
  for (int s = 0; s < 5; ++s) Sparkle(p, ("spark" + std::to_string(s + 1)).c_str(), sparks[s], 60.0f + 10.0f * static_cast<float>(s % 3));

  p = Page(skeleton, 4);
  Machine(p, {0, -560}, 90);
  Animal(p, "crab", AnimalType::Crab, {0, 0}, 180, 160);
  Animal(p, "squid", AnimalType::Squid, {0, 0}, 170, 200);
  Animal(p, "whale", AnimalType::Whale, {0, 0}, 190, 230);
  // Sits between the animals and the hero in draw order: it covers the animals as they vanish, and
  // the hero comes out in front of it.
  Deco("flash", p, {0.5f, 0.5f}, {0, -200}, {300, 300}, {1, 1, 0.92f, 0.9f}, 0, "soft");
  Hero(p, "hero", "3cavoi_muc_cua", {0, -150}, 230);
  Sparkle(p, "spark1", {-260, 260}, 70);
  Sparkle(p, "spark2", {280, 200}, 60);

  p = Page(skeleton, 5);
  Deco("sunbeam", p, {0.5f, 0.5f}, {0, 150}, {1100, 1200}, {1, 0.95f, 0.75f, 0.3f}, 0, "soft");
  // The runners are added before the heroes, so the heroes draw over them.
  Enemy(p, "runner1", EnemyType::Enemy02, {380, -560}, 140, 100);
  Enemy(p, "runner2", EnemyType::Enemy05, {230, -590}, 140, 100);
  Hero(p, "heroLeft", "3camap", {-330, -470}, 230, 170);
  Hero(p, "heroMiddle", "3calongden", {0, -430}, 250, 200);
  Hero(p, "heroRight", "3cavoi_muc_cua", {330, -470}, 230, 230);
}

// The animation names must equal those given to Anim, since the story gets them only as strings.
std::vector<game::Page> StoryPages() {
  std::vector<game::Page> pages;
  for (int p = 1; p <= kPageCount; ++p) {
    game::Page page;
    page.contentKey = "story_" + std::to_string(p);
    page.animation = PageName(p);
    page.idleAnimation = PageName(p) + "_idle";
    pages.push_back(page);
  }
  return pages;
}

}  // namespace

game::StoryUI* BuildStoryScreen(Transform* canvas) {
  GameObject* root = GameObject::CreateUI("storyUI", canvas);
  root->SetLayer(foundation::Layers::UI);
  root->rectTransform()->Stretch();
  root->AddComponent<engine::Image>()->color = Color::FromHex(0x0b3d63);
  // The story's floor stands just above its text panel.
  BuildSeaBackdrop(root->transform(), true, 420);
  auto* story = root->AddComponent<game::StoryUI>();

  GameObject* stage = GameObject::CreateUI("skeletonGraphic", root->transform());
  stage->SetLayer(foundation::Layers::UI);
  // Keeps the lowest 560 free for the text panel; on a screen 1920 high this leaves the 1360 that
  // the actors' positions are laid out for.
  stage->rectTransform()->Stretch(0, 560, 0, 0);
  auto* skeleton = stage->AddComponent<game::SkeletonGraphic>();
  BuildPages(stage->transform());
  // Timeline paths begin at this stage object, so the pages have to be its direct children.
  skeleton->animations = StoryAnimations();
  story->skeletonGraphic = skeleton;
  story->pages = StoryPages();

  // The text and the tap that moves on: one group, faded in with the text, pressable once it is in.
  GameObject* group = GameObject::CreateUI("pageCanvasGroup", root->transform());
  group->SetLayer(foundation::Layers::UI);
  group->rectTransform()->Stretch();
  story->pageCanvasGroup = group->AddComponent<engine::CanvasGroup>();
  GameObject* next = GameObject::CreateUI("nextPageButton", group->transform());
  next->SetLayer(foundation::Layers::UI);
  next->rectTransform()->Stretch();
  // A clear image gives the button a surface over the whole screen, so a tap need not hit the
  // panel.
  next->AddComponent<engine::Image>()->color = Color::Clear();
  story->nextPageButton = next->AddComponent<engine::Button>();
  GameObject* panel = Deco("textPanel", group->transform(), {0.5f, 0}, {0, 330}, {1000, 420}, kPanel, 56);
  Deco("textPanelRim", panel->transform(), {0.5f, 1}, {0, -8}, {940, 10}, {1, 1, 1, 0.12f}, 5);
  story->pageText = UiText("pageText", panel->transform(), {0.5f, 0.5f}, {0, 40}, {900, 260}, "", 54, kCream, {0, 0, 0, 0.4f});
  GameObject* hint = Deco("tapHint", panel->transform(), {0.5f, 0}, {0, 62}, {460, 70}, {1, 1, 1, 0.1f}, 35);
  // The words are looked up once, during the build, in the language set at that moment.
  UiText("tapHintText", hint->transform(), {0.5f, 0.5f}, {-20, 0}, {380, 60}, engine::Localization::Get("story_tap"), 36,
         Color::FromHex(0xffd166), Color::Clear());
  Deco("tapHintArrow", hint->transform(), {1, 0.5f}, {-40, 0}, {36, 36}, Color::FromHex(0xffd166), 0, "play");

  // Added to the root after the text group, so it lies above the full-screen next button and gets
  // its own taps. It also stays outside the group's fade.
  story->skipButton = UiButton("skipButton", root->transform(), {1, 1}, {-150, -100}, {240, 96}, {0.05f, 0.15f, 0.27f, 0.75f},
                               engine::Localization::Get("story_skip").c_str(), 44);
  root->SetActive(false);
  return story;
}

}  // namespace content
