// Checks screenshots of the running game, taken by scripts/check-screenshots. With TIDEMERGE_SCREENSHOTS=DIR,
// every DIR/<Scene>.png is a picture of that scene TIDEMERGE_SCREENSHOT_SECONDS after it opened: it must not
// be blank, and every visible button of the scene, laid out here at the picture's size after as long, must
// be drawn inside its rectangle (its pixels differ from the band just outside it). Other pictures
// (<Scene>-more.png) are only checked for being more than blank. Without the variable the test is skipped.
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/content/ArtGallery.h"
#include "game/content/GameContent.h"
#include "support/EngineFixture.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool Load(const fs::path& path) {
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.string().c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!data) return false;
    rgba.assign(data.get(), data.get() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return true;
  }
  // Screen pixels have their origin at the bottom-left, like the UI; the PNG's first row is the top.
  const uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
  size_t DistinctColours() const {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) seen.insert((rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3));
    return seen.size();
  }
  // Mean colour of the pixels in [x0, x1) x [y0, y1) that lie on the picture, and how many there were.
  glm::dvec3 Mean(int x0, int y0, int x1, int y1, int& count) const {
    glm::dvec3 sum(0);
    count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
        const uint8_t* p = At(x, y);
        sum += glm::dvec3(p[0], p[1], p[2]);
        ++count;
      }
    return count ? sum / static_cast<double>(count) : sum;
  }
};

void CollectButtons(engine::GameObject* g, std::vector<engine::GameObject*>& out) {
  if (g->IsDestroyed() || !g->activeInHierarchy()) return;
  auto* b = g->GetComponent<engine::Button>();
  if (b && b->IsLive() && g->rectTransform()) out.push_back(g);
  for (engine::Transform* c : g->transform()->children()) CollectButtons(c->gameObject(), out);
}

class ScreenshotCheck : public testsupport::EngineTest {};

TEST_F(ScreenshotCheck, PicturesOfTheGameShowItsControls) {
  const char* dir = std::getenv("TIDEMERGE_SCREENSHOTS");
  if (!dir) GTEST_SKIP() << "set TIDEMERGE_SCREENSHOTS=DIR (scripts/check-screenshots does)";
  // The tours wait this long (real time) before their screenshot; a headless frame is 1/60 s.
  double seconds = 6;
  if (const char* s = std::getenv("TIDEMERGE_SCREENSHOT_SECONDS")) seconds = std::max(0.1, std::atof(s));
  int frames = static_cast<int>(seconds * 60);
  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".png") shots.push_back(entry.path());
  std::sort(shots.begin(), shots.end());
  ASSERT_FALSE(shots.empty()) << "no screenshots in " << dir;
  for (const fs::path& shot : shots) {
    std::string scene = shot.stem().string();
    bool extra = scene.find('-') != std::string::npos;
    SCOPED_TRACE(shot.string());
    Picture pic;
    ASSERT_TRUE(pic.Load(shot)) << "cannot read the picture";
    size_t colours = pic.DistinctColours();
    EXPECT_GE(colours, 64u) << "the picture is (nearly) blank";
    std::printf("%s: %dx%d, %zu colours\n", shot.filename().string().c_str(), pic.width, pic.height, colours);

    if (extra) continue;
    // Lay the scene out headless at the picture's size, as the game did in its window.
    Restart();
    content::RegisterGameContent();
    if (!engine::SceneManager::Get().Find("ArtGallery")) content::RegisterArtGallery();
    if (!engine::SceneManager::Get().Find(scene)) {
      std::printf("  no scene named %s: only the picture was checked\n", scene.c_str());
      continue;
    }
    engine::Camera::SetScreenSize({static_cast<float>(pic.width), static_cast<float>(pic.height)});
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene(scene));
    Frames(frames);
    std::vector<engine::GameObject*> roots, buttons;
    engine::World::Get().CollectRoots(roots);
    for (engine::GameObject* r : roots) CollectButtons(r, buttons);
    int checked = 0;
    for (engine::GameObject* b : buttons) {
      auto* image = b->GetComponent<engine::Image>();
      if (!image || image->color.a < 0.5f) continue;  // catchers and see-through controls draw nothing of their own
      engine::Rect r = b->rectTransform()->WorldRect();
      int x0 = static_cast<int>(std::ceil(r.x)), y0 = static_cast<int>(std::ceil(r.y));
      int x1 = static_cast<int>(r.x + r.width), y1 = static_cast<int>(r.y + r.height);
      if (x0 < 0 || y0 < 0 || x1 > pic.width || y1 > pic.height || x1 - x0 < 8 || y1 - y0 < 8) continue;  // off screen
      if ((x1 - x0) * (y1 - y0) > pic.width * pic.height / 2) continue;  // a full-screen control has no outside
      // The middle of the control against a band round it.
      int mx = (x1 - x0) / 5, my = (y1 - y0) / 5, band = 8;
      int inside = 0, all = 0, control = 0;
      glm::dvec3 mid = pic.Mean(x0 + mx, y0 + my, x1 - mx, y1 - my, inside);
      glm::dvec3 whole = pic.Mean(x0 - band, y0 - band, x1 + band, y1 + band, all);
      glm::dvec3 box = pic.Mean(x0, y0, x1, y1, control);
      int ring = all - control;
      glm::dvec3 around = ring > 0 ? (whole * static_cast<double>(all) - box * static_cast<double>(control)) / static_cast<double>(ring) : whole;
      double difference = glm::length(mid - around);
      EXPECT_GT(difference, 12.0) << b->name() << " at (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1
                                  << ") looks like its surroundings: not drawn there";
      std::printf("  %s at (%d, %d)-(%d, %d): differs from its surroundings by %.0f\n", b->name().c_str(), x0, y0, x1, y1, difference);
      ++checked;
    }
    EXPECT_GT(checked, 0) << "no visible control of " << scene << " to check";
  }
}
}  // namespace
