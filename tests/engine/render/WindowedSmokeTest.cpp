// Draws a small scene in a real window and reads the pixels back. Needs a display: skipped without one
// (the CI runs it under xvfb-run).
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldBar.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/window/Window.h"
#include "support/EngineFixture.h"

#include <filesystem>

using namespace engine;

namespace {
// Opens a window and registers a renderer as an engine system, so that running a frame also draws
// the scene. Tests build a scene, call Draw, and then look up colours with Pixel in the copy that
// Draw made.
class WindowedSmoke : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The skip leaves SetUp at once and the test body does not run, but gtest still calls
    // TearDown. The calls there therefore also run with a window that did not open and a renderer
    // that was not initialised.
    if (!window.Open(320, 480, "smoke")) GTEST_SKIP() << "no window: " << window.error();
    ASSERT_TRUE(renderer.Init()) << renderer.error();
    Engine::RegisterSystem(&renderer);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the engine lets go of the renderer before it shuts down, and the
    // window closes after it.
    Engine::UnregisterSystem(&renderer);
    renderer.Shutdown();
    window.Close();
    EngineTest::TearDown();
  }
  // RGBA of a screen pixel, origin bottom-left like the UI.
  glm::ivec4 Pixel(int x, int y) {
    // Rows are stored from the top, so y is turned over, and each pixel takes 4 bytes. In a 320 by
    // 480 picture, (30, 30) is in row 449 and starts at byte (449 * 320 + 30) * 4 = 574840.
    size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  void Draw() {
    window.PumpEvents();
    Frames(1);
    // Read before Present, because a buffer need not keep its contents once it has been shown.
    ASSERT_TRUE(renderer.ReadPixels(pixels, width, height));
    window.Present();
  }
  Window window;
  Renderer renderer;
  std::vector<uint8_t> pixels;
  // Set by ReadPixels in drawable pixels, which may be more than the 320 by 480 asked for in Open.
  int width = 0, height = 0;
};

TEST_F(WindowedSmoke, CamerasMeshesRenderTexturesAndTheCanvasAllReachTheScreen) {
  Vec2 screen = window.DrawableSize();
  GameObject* cam = GameObject::Create("Main Camera");
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = {0, 1, 0, 1};
  cam->transform()->SetPosition({0, 0, -5});
  GameObject* box = GameObject::Create("box");
  MeshBuilder mb;
  mb.Box({1, 1, 1});
  auto* mr = box->AddComponent<MeshRenderer>();
  mr->mesh = mb.Build();
  mr->material.color = {1, 0, 0, 1};
  // Without lighting the box keeps its exact colour, so the pixel checks can ask for equality.
  mr->material.unlit = true;
  mr->castShadow = false;
  // A second camera that sees only layer 3 into a render texture, shown by a RawImage.
  GameObject* rig = GameObject::Create("rigCamera");
  auto* rc = rig->AddComponent<Camera>();
  // The name is the link: the RawImage below shows this texture by asking for "rig".
  rc->targetTexture = "rig";
  rc->cullingMask = 1u << 3;
  rc->backgroundColor = {1, 0, 1, 1};
  // The main camera sees every layer but 3, so neither camera draws what the other does.
  camera->cullingMask = ~(1u << 3);
  // Far from the other objects, so the texture holds nothing but its magenta background.
  rig->transform()->SetPosition({100, 0, -5});
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetLayer(3);
  auto* hmr = hidden->AddComponent<MeshRenderer>();
  hmr->mesh = mr->mesh;
  hmr->material.color = {0, 0, 1, 1};
  hmr->material.unlit = true;
  hidden->transform()->SetPosition({0, 0, 0});  // layer 3: only the rig camera could see it, and it looks elsewhere

  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* img = GameObject::CreateUI("panel", canvas->transform());
  // Anchor and pivot are both the bottom-left corner, so the panel covers x 10 to 70 and y 10 to
  // 50, around the pixel tested at (30, 30).
  img->rectTransform()->Place({0, 0}, {10, 10}, {60, 40}, {0, 0});
  img->AddComponent<Image>()->color = {0, 0, 1, 1};
  GameObject* raw = GameObject::CreateUI("portrait", canvas->transform());
  // Anchored and pivoted at the top-right corner: it lies 10 to 60 in from both edges, with its
  // middle at 35.
  raw->rectTransform()->Place({1, 1}, {-10, -10}, {50, 50}, {1, 1});
  raw->AddComponent<RawImage>()->texture = "rig";
  Draw();
  ASSERT_EQ(width, static_cast<int>(screen.x));
  int cx = width / 2, cy = height / 2;
  EXPECT_EQ(Pixel(cx, cy), glm::ivec4(255, 0, 0, 255)) << "the box in the middle";
  EXPECT_EQ(Pixel(cx, height / 2 + height / 3), glm::ivec4(0, 255, 0, 255)) << "the camera's background";
  EXPECT_EQ(Pixel(30, 30), glm::ivec4(0, 0, 255, 255)) << "the canvas image";
  EXPECT_EQ(Pixel(width - 35, height - 35), glm::ivec4(255, 0, 255, 255)) << "the render texture";
  EXPECT_GT(renderer.stats().drawCalls, 2);

  // Moving the box off to the right of the camera's view (+X is screen right).
  box->transform()->SetPosition({1.5f, 0, 0});
  Draw();
  EXPECT_EQ(Pixel(cx, cy), glm::ivec4(0, 255, 0, 255));
  // Ends as the rightmost red column in the middle row. It stays -1 when there is none, which
  // fails the check after the loop.
  int redX = -1;
  for (int x = 0; x < width; ++x)
    if (Pixel(x, cy) == glm::ivec4(255, 0, 0, 255)) redX = x;
  EXPECT_GT(redX, cx) << "a box at +X shows on the right";
  // The projected point has the same bottom-left origin as Pixel, so it can be looked up without
  // turning y over.
  Vec3 projected = camera->WorldToScreenPoint({1.5f, 0, 0});
  EXPECT_EQ(Pixel(static_cast<int>(projected.x), static_cast<int>(projected.y)), glm::ivec4(255, 0, 0, 255))
      << "drawing and picking agree";

  auto path = std::filesystem::temp_directory_path() / "tidemerge-smoke" / "shot.png";
  std::filesystem::remove_all(path.parent_path());
  EXPECT_TRUE(Renderer::SaveScreenshot(path.string()));
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  std::filesystem::remove_all(path.parent_path());
}

TEST_F(WindowedSmoke, AWorldBarFillsFromTheLeft) {
  GameObject* cam = GameObject::Create("Main Camera");
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = {0, 0, 0, 1};
  cam->transform()->SetPosition({0, 0, -5});
  GameObject* unit = GameObject::Create("unit");
  auto* bar = unit->AddComponent<WorldBar>();
  bar->offset = {0, 0, 0};
  bar->size = {2, 0.5f};
  bar->fillRate = 0.5f;
  bar->frontColor = {1, 1, 0, 1};
  bar->backColor = {0, 0, 1, 1};
  Draw();
  int cx = width / 2, cy = height / 2;
  // The bar is centred in the view and half full, so its two colours meet at cx; 10 pixels to
  // either side is clear of the seam.
  EXPECT_EQ(Pixel(cx - 10, cy), glm::ivec4(255, 255, 0, 255)) << "the filled left half";
  EXPECT_EQ(Pixel(cx + 10, cy), glm::ivec4(0, 0, 255, 255)) << "the empty right half";
}
}  // namespace
