// The procedural art: every model builds with its named parts, stays inside its triangle budget, shares its
// meshes between copies, and the battlefields keep the middle clear for the units.
#include "game/content/ArtTestSupport.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "game/content/ArtBattlefield.h"
#include "game/content/ArtEffects.h"
#include "game/content/ArtEnemies.h"
#include "game/content/ArtGallery.h"
#include "game/content/ArtMergeMachine.h"
#include "game/content/ArtProps.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>

using engine::GameObject;
using engine::Vec3;
using game::EnemyType;

namespace {
using ArtTest = testsupport::EngineTest;

// Builds procedural models onto fresh objects and inspects what the builders left behind: child
// parts by name, mesh vertices, transforms and triangle counts, with no window opened. Most tests
// go through Built, which hands the new object to a builder and returns it for arttest::Child,
// Meshes or Triangles to search. The models are not destroyed within a test, so mesh addresses can
// be compared to tell sharing from copying. The last test loads the gallery scene instead and adds
// up the triangles of a whole battle.
GameObject* Built(const std::function<void(GameObject&)>& build, const char* name = "model") {
  GameObject* g = GameObject::Create(name);
  build(*g);
  return g;
}

// One row of the budget table: a label for failure messages, the builder to run, and the highest
// triangle count that still passes.
struct Budget {
  const char* what;
  std::function<void(GameObject&)> build;
  size_t maxTriangles;
};

// The table is filled first and built afterwards in one loop, so a new model needs only a new row
// to get both the lower and the upper check.
TEST_F(ArtTest, EveryModelStaysInsideItsTriangleBudget) {
  std::vector<Budget> budgets;
  // Bosses fight alone; up to six soldiers share the screen with six heroes.
  for (EnemyType t : content::kAllEnemyTypes) {
    // Six soldiers at the 520 limit come to 3,120 triangles, while a boss may take 600.
    bool boss = t == EnemyType::BossMilk || t == EnemyType::BossCoca;
    budgets.push_back({game::ToString(t), [t](GameObject& g) { content::BuildEnemyModel(g, t); }, boss ? 600u : 520u});
  }
  // The theme is captured by value because the builder runs in the later loop, when this loop's
  // variable no longer exists.
  for (int theme = 0; theme < content::kBattlefieldThemeCount; ++theme)
    budgets.push_back({"battlefield", [theme](GameObject& g) { content::BuildBattlefield(g, theme); }, 1400});
  // The style parameter has a default, but a default is not part of a function's type, so this
  // builder needs a lambda where BuildCage can be passed directly.
  budgets.push_back({"merge machine", [](GameObject& g) { content::BuildMergeMachine(g); }, 1500});
  budgets.push_back({"hero merge machine", [](GameObject& g) { content::BuildMergeMachine(g, content::MergeMachineStyle::Heroes); }, 1500});
  budgets.push_back({"cage", content::BuildCage, 450});
  budgets.push_back({"coin", content::BuildCoin, 80});
  budgets.push_back({"bullet", content::BuildBulletModel, 100});
  budgets.push_back({"missile", content::BuildMissileModel, 200});
  budgets.push_back({"tentacle", content::BuildTentacle, 400});
  budgets.push_back({"ice crystal", content::BuildIceCrystal, 200});
  budgets.push_back({"lava drop", content::BuildLavaDrop, 150});
  for (const Budget& b : budgets) {
    GameObject* g = Built(b.build);
    size_t tris = arttest::Triangles(*g);
    // An empty model would pass any upper limit, so a lower one is needed too.
    EXPECT_GT(tris, 10u) << b.what << " draws nothing";
    EXPECT_LE(tris, b.maxTriangles) << b.what;
  }
}

TEST_F(ArtTest, EveryEnemyHasTheAnimatedPartsAndLooksDistinct) {
  std::set<const engine::Mesh*> bodies;
  for (EnemyType t : content::kAllEnemyTypes) {
    SCOPED_TRACE(game::ToString(t));
    GameObject* g = Built([t](GameObject& r) { content::BuildEnemyModel(r, t); });
    for (const char* part : {"Body", "HandL", "HandR", "LegL", "LegR"}) {
      GameObject* p = arttest::Child(*g, part);
      // The ASSERT checks leave the test at a missing part, so the lookups further down can use
      // the pointers without testing them again.
      ASSERT_NE(p, nullptr) << part;
      auto* r = p->GetComponent<engine::MeshRenderer>();
      ASSERT_NE(r, nullptr) << part;
      ASSERT_TRUE(r->mesh && r->mesh->TriangleCount() > 0) << part;
    }
    // Left limbs mirror the right ones about the body's middle.
    Vec3 l = arttest::Child(*g, "HandL")->transform()->localPosition(), r = arttest::Child(*g, "HandR")->transform()->localPosition();
    // The hands sit at equal distances on opposite sides: a right hand at x 0.4 needs a left one
    // at -0.4.
    EXPECT_FLOAT_EQ(l.x, -r.x);
    EXPECT_GT(r.x, 0);
    // A negative x scale flips the hand's geometry as well, not just its place.
    EXPECT_LT(arttest::Child(*g, "HandL")->transform()->localScale().x, 0);
    // The body casts the one blob shadow.
    EXPECT_TRUE(arttest::Child(*g, "Body")->GetComponent<engine::MeshRenderer>()->castShadow);
    // The set keeps one entry per address, so two types sharing a body would leave it smaller than
    // the list of types.
    bodies.insert(arttest::Child(*g, "Body")->GetComponent<engine::MeshRenderer>()->mesh.get());
  }
  EXPECT_EQ(bodies.size(), content::kAllEnemyTypes.size()) << "each enemy has a body of its own";
}

TEST_F(ArtTest, BossesAreBiggerAndCrowned) {
  float tallestSoldier = 0;
  for (EnemyType t : content::kAllEnemyTypes)
    if (t != EnemyType::BossMilk && t != EnemyType::BossCoca) tallestSoldier = std::max(tallestSoldier, content::EnemyModelHeight(t));
  for (EnemyType boss : {EnemyType::BossMilk, EnemyType::BossCoca}) {
    SCOPED_TRACE(game::ToString(boss));
    // If the tallest soldier were 2.0 high, a boss would have to be more than 3.0.
    EXPECT_GT(content::EnemyModelHeight(boss), tallestSoldier * 1.5f);
    GameObject* g = Built([boss](GameObject& r) { content::BuildEnemyModel(r, boss); });
    GameObject* head = arttest::Child(*g, "Head");
    ASSERT_NE(head, nullptr) << "the crown sits on the head";
    // The head sits on top of the body: its mesh reaches to the stated height.
    float top = 0;
    // Vertices are in the head's own space, so the head's height on its parent is added below.
    // That sum leaves out scale and rotation, and giving the head either would break the
    // comparison.
    for (const auto& v : head->GetComponent<engine::MeshRenderer>()->mesh->vertices()) top = std::max(top, v.position.y);
    EXPECT_FLOAT_EQ(head->transform()->localPosition().y + top, content::EnemyModelHeight(boss)) << "the crown is the top";
    float bodyTop = 0;
    for (const auto& v : arttest::Child(*g, "Body")->GetComponent<engine::MeshRenderer>()->mesh->vertices())
      bodyTop = std::max(bodyTop, v.position.y);
    // The head's origin may sink into the body but may rise at most 0.05 above its highest vertex.
    EXPECT_LE(head->transform()->localPosition().y, bodyTop + 0.05f) << "the head sits on the body, not above it";
  }
}

// Builds each model twice and compares the sets of mesh addresses. Both copies are still alive at
// the comparison, so an equal address means the same mesh and not reused memory.
TEST_F(ArtTest, CopiesShareTheirMeshes) {
  const std::vector<std::function<void(GameObject&)>> builders = {
      [](GameObject& g) { content::BuildEnemyModel(g, EnemyType::Enemy03); },
      [](GameObject& g) { content::BuildEnemyModel(g, EnemyType::BossCoca); },
      [](GameObject& g) { content::BuildBattlefield(g, 2); },
      [](GameObject& g) { content::BuildMergeMachine(g); }, content::BuildCage, content::BuildCoin, content::BuildBulletModel,
      content::BuildMissileModel, content::BuildTentacle, content::BuildIceCrystal, content::BuildLavaDrop,
  };
  for (size_t i = 0; i < builders.size(); ++i) {
    std::set<const engine::Mesh*> first, second;
    arttest::Meshes(*Built(builders[i]), first);
    arttest::Meshes(*Built(builders[i]), second);
    // Two empty sets would also be equal, so the first must hold something for the next check to
    // mean anything.
    EXPECT_FALSE(first.empty()) << "builder " << i;
    EXPECT_EQ(first, second) << "builder " << i << " built new meshes for its second copy";
  }
}

TEST_F(ArtTest, BattlefieldsKeepTheMiddleFlatAndClear) {
  std::set<const engine::Mesh*> props;
  for (int theme = 0; theme < content::kBattlefieldThemeCount; ++theme) {
    SCOPED_TRACE(theme);
    GameObject* g = Built([theme](GameObject& r) { content::BuildBattlefield(r, theme); });
    auto ground = arttest::Child(*g, "Ground")->GetComponent<engine::MeshRenderer>()->mesh;
    // The bounds start inside out so that the first vertex replaces all four.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const auto& v : ground->vertices()) {
      minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
      minZ = std::min(minZ, v.position.z), maxZ = std::max(maxZ, v.position.z);
      // The flat area is 24 by 32 units around the origin. A vertex at x 14 may rise, though its
      // normal must still face up.
      if (std::fabs(v.position.x) <= 12 && std::fabs(v.position.z) <= 16) {
        EXPECT_EQ(v.position.y, 0.0f) << "units walk on y = 0";
      }
      EXPECT_GT(v.normal.y, 0.2f) << "the floor faces up";
    }
    // The floor must span at least 30 by 40 units, which leaves a border around the flat middle.
    EXPECT_LE(minX, -15.0f);
    EXPECT_GE(maxX, 15.0f);
    EXPECT_LE(minZ, -20.0f);
    EXPECT_GE(maxZ, 20.0f);
    auto propMesh = arttest::Child(*g, "Props")->GetComponent<engine::MeshRenderer>()->mesh;
    props.insert(propMesh.get());
    int inside = 0;
    // The constant holds half extents, and its y is compared with z because the floor lies in the
    // x-z plane. A vertex exactly on the edge counts as outside.
    for (const auto& v : propMesh->vertices())
      if (std::fabs(v.position.x) < content::kBattlefieldClearHalf.x && std::fabs(v.position.z) < content::kBattlefieldClearHalf.y) ++inside;
    EXPECT_EQ(inside, 0) << "a prop stands where the units fight";
    // What lies in the middle is flat enough to walk over.
    for (const auto& v : arttest::Child(*g, "Decals")->GetComponent<engine::MeshRenderer>()->mesh->vertices())
      EXPECT_LE(v.position.y, 0.1f);
  }
  // The literal 3 has to change with the number of themes, and so does the out-of-range index 3 in
  // the unknown-theme test.
  EXPECT_EQ(props.size(), 3u) << "three different themes";
}

TEST_F(ArtTest, AnUnknownThemeWarnsAndFallsBackToTheFirst) {
  // One index below the range, the first one past its end, and one far beyond.
  for (int bad : {-1, 3, 99}) {
    // Cleared before the build, so the warning found below must come from this round.
    log.records.clear();
    GameObject* g = Built([bad](GameObject& r) { content::BuildBattlefield(r, bad); });
    EXPECT_TRUE(log.Contains("battlefield theme " + std::to_string(bad), engine::LogLevel::Warning));
    GameObject* first = Built([](GameObject& r) { content::BuildBattlefield(r, 0); });
    // Comparing addresses works here because copies of one theme share their meshes.
    EXPECT_EQ(arttest::Child(*g, "Props")->GetComponent<engine::MeshRenderer>()->mesh,
              arttest::Child(*first, "Props")->GetComponent<engine::MeshRenderer>()->mesh);
    EXPECT_EQ(content::ThemeSettings(bad).fogColor, content::ThemeSettings(0).fogColor);
  }
}

TEST_F(ArtTest, ThemeSettingsGoOntoTheSceneCameraAndLight) {
  std::set<unsigned> fogs;
  for (int theme = 0; theme < content::kBattlefieldThemeCount; ++theme) {
    // Each theme gets new components, so values set by the previous theme cannot satisfy these
    // checks.
    GameObject* g = GameObject::Create("env");
    auto* rs = g->AddComponent<engine::RenderSettings>();
    auto* cam = g->AddComponent<engine::Camera>();
    auto* light = g->AddComponent<engine::Light>();
    content::ApplyThemeSettings(theme, *rs, cam, light);
    content::ThemeLook look = content::ThemeSettings(theme);
    EXPECT_TRUE(rs->fog);
    EXPECT_EQ(rs->fogColor, look.fogColor);
    EXPECT_EQ(rs->ambient, look.ambient);
    EXPECT_EQ(cam->backgroundColor, look.fogColor) << "the floor fades into the background";
    EXPECT_EQ(light->color, look.lightColor);
    EXPECT_LT(look.fogStart, look.fogEnd);
    // Packs the colour into one number with eight bits per channel so that a set can count
    // distinct fogs: red 1, green 0.5, blue 0 becomes 255, 127, 0, or 0xFF7F00.
    fogs.insert(static_cast<unsigned>(look.fogColor.r * 255) << 16 | static_cast<unsigned>(look.fogColor.g * 255) << 8 |
                static_cast<unsigned>(look.fogColor.b * 255));
  }
  EXPECT_EQ(fogs.size(), 3u);
}

TEST_F(ArtTest, TheTwoMergeMachinesShareAllButTheirBody) {
  std::set<const engine::Mesh*> animals, heroes, shared;
  arttest::Meshes(*Built([](GameObject& g) { content::BuildMergeMachine(g, content::MergeMachineStyle::Animals); }), animals);
  arttest::Meshes(*Built([](GameObject& g) { content::BuildMergeMachine(g, content::MergeMachineStyle::Heroes); }), heroes);
  for (const engine::Mesh* m : animals)
    if (heroes.count(m)) shared.insert(m);
  // With ten meshes in each machine, nine must be common. Together with the equal sizes below,
  // this means each style has exactly one mesh of its own.
  EXPECT_EQ(shared.size(), animals.size() - 1) << "only the coloured body differs";
  EXPECT_EQ(heroes.size(), animals.size());
}

TEST_F(ArtTest, MergeMachineSlotsConvergeOnTheSpinningCentre) {
  GameObject* m = Built([](GameObject& g) { content::BuildMergeMachine(g); }, "machine");
  GameObject* centre = arttest::Child(*m, "mergeCenterPoint");
  ASSERT_NE(centre, nullptr);
  // Starts far to the left so that Slot1 passes the ordering check.
  float lastX = -1e9f;
  for (int i = 1; i <= 3; ++i) {
    GameObject* slot = arttest::Child(*m, "Slot" + std::to_string(i));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->transform()->parent(), centre->transform()) << "the slots turn with the centre";
    Vec3 world = slot->transform()->position();
    EXPECT_GT(world.x, lastX) << "Slot1 to Slot3 run left to right";
    lastX = world.x;
    // A model lands one unit below the slot: right on the pad.
    GameObject* pad = arttest::Child(*slot, "Pad");
    ASSERT_NE(pad, nullptr);
    float padTop = -1e9f;
    for (const auto& v : pad->GetComponent<engine::MeshRenderer>()->mesh->vertices()) padTop = std::max(padTop, v.position.y);
    // The pad's highest vertex is turned into a world height by adding the pad's position: for a
    // slot at height 2.0 the top must lie within 0.02 of 1.0.
    EXPECT_NEAR(pad->transform()->position().y + padTop, world.y - 1.0f, 0.02f);
    EXPECT_NEAR(world.y - 1.0f, content::kMergePadTop, 0.02f);
    EXPECT_NE(slot->GetComponentInChildren<engine::ParticleEffect>(true), nullptr) << "landing effect";
    // Pulled to local Z 0, every slot meets the centre.
    Vec3 local = slot->transform()->localPosition();
    // Only z changes, so the x and y that remain must not shift the slot sideways from the centre.
    // This comes after the pad checks because moving the slot carries its pad along.
    slot->transform()->SetLocalPosition({local.x, local.y, 0});
    EXPECT_NEAR(slot->transform()->position().x, centre->transform()->position().x, 1e-4f);
    EXPECT_NEAR(slot->transform()->position().z, centre->transform()->position().z, 1e-4f);
  }
  for (const char* fx : {"mergingFx", "spawnHeroFx", "sparkFx"}) {
    GameObject* g = arttest::Child(*m, fx);
    ASSERT_NE(g, nullptr) << fx;
    EXPECT_NE(g->GetComponent<engine::ParticleEffect>(), nullptr) << fx;
  }
}

TEST_F(ArtTest, CageAndIceCrystalHaveThePartsTheirComponentsLookFor) {
  GameObject* cage = Built(content::BuildCage, "cage");
  // Of the numbered bars, the test looks up Bar1 and Bar8 and not those between.
  for (const char* part : {"holder", "emojiHelp", "levelUnlock", "unlockLevelText", "Roof", "Bar1", "Bar8"})
    EXPECT_NE(arttest::Child(*cage, part), nullptr) << part;
  GameObject* ice = Built(content::BuildIceCrystal, "ice");
  GameObject* model = arttest::Child(*ice, "iceModel");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform()->children().size(), 7u) << "seven pieces that can fly apart";
  GameObject* tentacle = Built(content::BuildTentacle, "tentacle");
  GameObject* tip = arttest::Child(*tentacle, "Seg3");
  ASSERT_NE(tip, nullptr);
  // With Seg3 parented to Seg2, bending a lower segment carries the upper one with it.
  EXPECT_EQ(tip->transform()->parent(), arttest::Child(*tentacle, "Seg2")->transform()) << "segments are chained";
  EXPECT_GT(tip->transform()->position().y, 0.5f);
}

TEST_F(ArtTest, ParticlePresetsAreUsableAndLoopsPlayAtOnce) {
  const std::vector<content::ParticlePreset> presets = {
      content::SparkEffect,      content::MergingEffect, content::SpawnHeroEffect,  content::PlaceEffect,
      content::HitPuffEffect,    content::MuzzleEffect,  content::ImpactEffect,     content::LavaImpactEffect,
      content::CoinBurstEffect,  content::ConfettiEffect, content::HealEffect,      content::IceBreakEffect,
      content::BubbleEffect,     content::SmokeTrailEffect, content::EmberTrailEffect};
  GameObject* root = GameObject::Create("fx");
  for (size_t i = 0; i < presets.size(); ++i) {
    SCOPED_TRACE(i);
    engine::ParticleEffect* fx = content::AddEffect(*root, "fx" + std::to_string(i), presets[i]);
    const engine::ParticleSettings& s = fx->settings;
    EXPECT_GT(s.lifetime, 0);
    EXPECT_GT(s.size, 0);
    // A preset may emit all at once or over time, but with neither it would show nothing.
    EXPECT_TRUE(s.burst > 0 || s.rate > 0);
    EXPECT_EQ(s.endColor.a, 0.0f) << "particles fade out";
    EXPECT_EQ(fx->isPlaying(), s.loop) << "loops start by themselves, bursts wait for Play";
    if (!s.loop) {
      fx->Play();
      Frames(5);
      EXPECT_GT(fx->particles().size(), 0u);
      // Waits out the emission plus the life of a particle born at its very end, at 60 frames a
      // second with five to spare: 0.5 s and 0.5 s give 65 frames.
      Frames(static_cast<int>((s.duration + s.lifetime) * 60) + 5);
      EXPECT_FALSE(fx->isPlaying()) << "a burst ends by itself";
    }
  }
}

TEST_F(ArtTest, GallerySceneShowsOneBattlefieldAtATimeAndSwitches) {
  // The scene has to be registered before it can be found or loaded by name.
  content::RegisterArtGallery();
  ASSERT_NE(engine::SceneManager::Get().Find(content::kArtGalleryBuildIndex), nullptr);
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("ArtGallery"));
  Frames(2);
  // Joins the numbers of the battlefields that Find returns, so two showing at once would read
  // "01" and fail the comparison with a single digit.
  auto shown = [] {
    std::string s;
    for (int t = 0; t < content::kBattlefieldThemeCount; ++t)
      if (GameObject::Find("Battlefield" + std::to_string(t))) s += std::to_string(t);
    return s;
  };
  EXPECT_EQ(shown(), "0");
  for (EnemyType t : content::kAllEnemyTypes) EXPECT_NE(GameObject::Find(game::ToString(t)), nullptr);
  GameObject* button = GameObject::Find("themeButton");
  ASSERT_NE(button, nullptr);
  button->GetComponent<engine::Button>()->Press();
  // No frame runs between the press and this check, so the button must switch the battlefield at
  // once.
  EXPECT_EQ(shown(), "1");
  auto* rs = GameObject::Find("RenderSettings")->GetComponent<engine::RenderSettings>();
  EXPECT_EQ(rs->fogColor, content::ThemeSettings(1).fogColor);
  // Two more presses go from theme 1 to 2 and then wrap round to 0.
  button->GetComponent<engine::Button>()->Press();
  button->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(shown(), "0");
  // A battle's worth of art leaves about 2,300 of a screen's 8,000 triangles for six heroes: the largest
  // floor, six of the largest soldiers, the cage and ten coins.
  size_t floor = 0, largest = 0;
  // Each floor is built afresh, so its triangles can be counted whichever battlefield the gallery
  // is showing.
  for (int t = 0; t < content::kBattlefieldThemeCount; ++t) {
    GameObject* f = GameObject::Create("floor");
    content::BuildBattlefield(*f, t);
    floor = std::max(floor, arttest::Triangles(*f));
  }
  for (EnemyType t : content::kAllEnemyTypes)
    if (t != EnemyType::BossMilk && t != EnemyType::BossCoca)
      largest = std::max(largest, arttest::Triangles(*GameObject::Find(game::ToString(t))));
  // The separate budgets do not guarantee this total: 1,400 for the floor, 3,120 for six soldiers,
  // 450 for the cage and 800 for ten coins make 5,770, just over the 5,700 allowed here. Raising
  // one model's budget can therefore still fail this test.
  size_t battle = floor + 6 * largest + arttest::Triangles(*GameObject::Find("Cage")) + 10 * arttest::Triangles(*GameObject::Find("Coin"));
  EXPECT_LE(battle, 5700u);
}
}  // namespace
