// Draws the art gallery in a real window (skipped without a display; run under xvfb-run) and looks at the
// pixels: every view and theme shows a full, colourful picture within the triangle budget.
// TIDEMERGE_ART_SHOTS=DIR also saves each picture there as gallery-<view>-<theme>.png, and
// TIDEMERGE_ART_TIMING=N measures N frames of each scene in TIDEMERGE_ART_TIMING_SCENES (comma-separated,
// default ArtGallery; the game's own scenes such as Merge and FightingGame work too; "FightingGame+art" adds
// the art's battlefield, six soldiers and the cage to the battle, as a dressed battle will have them;
// "+heroes" gives the player 25 heroes first (the home screen then shows its heroes tab, the battle its
// 25 cards), "+fight" places three heroes and times the fight itself) and prints their median and 99th
// percentile frame time.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/window/Window.h"
#include "game/content/ArtBattlefield.h"
#include "game/content/ArtEnemies.h"
#include "game/content/ArtProps.h"
#include "game/content/ArtGallery.h"
#include "game/content/GameContent.h"
#include "game/battle_ui/GameplayUI.h"
#include "game/battle_ui/UIBattleHeroItem.h"
#include "game/data/Profile.h"
#include "game/merge/HeroCreator.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace {
class ArtGalleryWindow : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (!window.Open(540, 960, "art gallery")) GTEST_SKIP() << "no window: " << window.error();
    window.SetVsync(false);
    ASSERT_TRUE(renderer.Init()) << renderer.error();
    engine::Engine::RegisterSystem(&renderer);
    content::RegisterArtGallery();
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("ArtGallery"));
  }
  void TearDown() override {
    engine::Engine::UnregisterSystem(&renderer);
    renderer.Shutdown();
    window.Close();
    EngineTest::TearDown();
  }
  void Draw() {
    window.PumpEvents();
    Frames(1);
    ASSERT_TRUE(renderer.ReadPixels(pixels, width, height));
    window.Present();
  }
  // Distinct colours, counted on a 5-bit-per-channel grid.
  size_t Colours() const {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
      seen.insert((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | (pixels[i + 2] >> 3));
    return seen.size();
  }
  static void Press(const char* name) {
    engine::GameObject* g = engine::GameObject::Find(name);
    ASSERT_NE(g, nullptr) << name;
    g->GetComponent<engine::Button>()->Press();
  }
  engine::Window window;
  engine::Renderer renderer;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

TEST_F(ArtGalleryWindow, EveryViewAndThemeDrawsAFullPictureWithinBudget) {
  const char* dir = std::getenv("TIDEMERGE_ART_SHOTS");
  if (dir) std::filesystem::create_directories(dir);
  Frames(20);  // let the bubbles rise
  for (int view = 0; view < content::kArtGalleryViewCount; ++view) {
    for (int theme = 0; theme < content::kBattlefieldThemeCount; ++theme) {
      SCOPED_TRACE("view " + std::to_string(view) + ", theme " + std::to_string(theme));
      Draw();
      EXPECT_GT(Colours(), 300u) << "a picture, not a blank screen";
      EXPECT_LE(renderer.stats().triangles, 12000u);
      if (dir) {
        std::string path = std::string(dir) + "/gallery-" + std::to_string(view) + "-" + std::to_string(theme) + ".png";
        EXPECT_TRUE(engine::Renderer::SaveScreenshot(path));
      }
      Press("themeButton");
    }
    Press("viewButton");
  }
}

TEST_F(ArtGalleryWindow, FrameTimeOfScenes) {
  const char* n = std::getenv("TIDEMERGE_ART_TIMING");
  if (!n) GTEST_SKIP() << "set TIDEMERGE_ART_TIMING=FRAMES to measure";
  int frames = std::max(10, std::atoi(n));
  std::string scenes = std::getenv("TIDEMERGE_ART_TIMING_SCENES") ? std::getenv("TIDEMERGE_ART_TIMING_SCENES") : "ArtGallery";
  content::RegisterGameContent();
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  size_t from = 0;
  while (from <= scenes.size()) {
    size_t comma = std::min(scenes.find(',', from), scenes.size());
    std::string scene = scenes.substr(from, comma - from);
    from = comma + 1;
    if (scene.empty()) continue;
    auto option = [&scene](const char* suffix) {
      size_t at = scene.find(suffix);
      if (at == std::string::npos) return false;
      scene.erase(at, std::strlen(suffix));
      return true;
    };
    const std::string label = scene;
    bool dress = option("+art"), heroes = option("+heroes"), fight = option("+fight");
    if (const int want = heroes ? 25 : fight ? 3 : 0) {
      game::Profile* profile = game::Profile::Instance();
      const game::AnimalType kinds[] = {game::AnimalType::Crab, game::AnimalType::Shark, game::AnimalType::LightingFish,
                                        game::AnimalType::Squid, game::AnimalType::Whale};
      for (int i = static_cast<int>(profile->UserData().heros.size()); i < want; ++i)
        profile->AddHero(game::HeroCreator::CreateHeroData(kinds[i % 5], kinds[(i / 5) % 5], kinds[(i + 2) % 5]));
    }
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene(scene)) << scene;
    if (dress) {
      content::BuildBattlefield(*engine::GameObject::Create("artBattlefield"), 0);
      for (int i = 0; i < 6; ++i) {
        engine::GameObject* e = engine::GameObject::Create("artEnemy");
        e->transform()->SetPosition({-5.0f + 2.0f * static_cast<float>(i), 0, 5});
        e->transform()->SetEulerAngles({0, 180, 0});
        content::BuildEnemyModel(*e, content::kAllEnemyTypes[static_cast<size_t>(i)]);
      }
      engine::GameObject* cage = engine::GameObject::Create("artCage");
      cage->transform()->SetPosition({8, 0, 7});
      content::BuildCage(*cage);
    }
    for (int i = 0; i < 30; ++i) Draw();  // settle: meshes uploaded, intro tweens run
    if (heroes && scene == "Merge") {
      Press("heroTab");
      for (int i = 0; i < 30; ++i) Draw();
    }
    if (fight) {
      for (int i = 0; i < 200; ++i) Draw();  // the battle's intro
      game::GameplayUI* ui = game::GameplayUI::Instance();
      ASSERT_NE(ui, nullptr) << "+fight is for FightingGame";
      for (size_t i = 0; i < 3 && i < ui->uiBattleHeroItems.size(); ++i)
        if (game::UIBattleHeroItem* card = ui->uiBattleHeroItems[i].Get()) card->mButton->Press();
      if (engine::Button* b = ui->fightButton.Get()) b->Press();
      for (int i = 0; i < 120; ++i) Draw();  // the heroes meet the wave
    }
    if (const char* dir = std::getenv("TIDEMERGE_ART_SHOTS")) {
      std::filesystem::create_directories(dir);
      EXPECT_TRUE(engine::Renderer::SaveScreenshot(std::string(dir) + "/timed-" + label + ".png"));
    }
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
      auto start = std::chrono::steady_clock::now();
      window.PumpEvents();
      Frames(1);
      window.Present();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s 540x960: %d frames, median %.2f ms, p99 %.2f ms, %zu triangles, %d draw calls\n", label.c_str(), frames,
                ms[ms.size() / 2], ms[std::min(ms.size() - 1, static_cast<size_t>(frames * 0.99))], renderer.stats().triangles,
                renderer.stats().drawCalls);
  }
}
}  // namespace
