#include "app/Windowed.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/audio/SdlAudio.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>

namespace app {
namespace {
constexpr double kMaxDelta = 0.1;
// The window's last place and size, and whether it was fullscreen.
constexpr const char* kWindowX = "WindowX";
constexpr const char* kWindowY = "WindowY";
constexpr const char* kWindowWidth = "WindowWidth";
constexpr const char* kWindowHeight = "WindowHeight";
constexpr const char* kWindowFullscreen = "WindowFullscreen";

void RestoreWindow(engine::Window& window) {
  using engine::PlayerPrefs;
  if (PlayerPrefs::HasKey(kWindowWidth) && PlayerPrefs::HasKey(kWindowHeight)) {
    engine::WindowGeometry last{PlayerPrefs::GetInt(kWindowX), PlayerPrefs::GetInt(kWindowY), PlayerPrefs::GetInt(kWindowWidth),
                                PlayerPrefs::GetInt(kWindowHeight)};
    engine::WindowGeometry usable;
    // A window left on a display that is gone, or bigger than this one, opens fitted instead.
    if (last.width >= 200 && last.height >= 200 && (!window.UsableBounds(usable) || engine::OnDisplay(last, usable)))
      window.SetGeometry(last);
  }
  if (PlayerPrefs::GetInt(kWindowFullscreen) == 1) window.SetFullscreen(true);
}

void RememberWindow(const engine::Window& window) {
  using engine::PlayerPrefs;
  bool full = window.IsFullscreen();
  PlayerPrefs::SetInt(kWindowFullscreen, full ? 1 : 0);
  if (!full) {
    engine::WindowGeometry g = window.Geometry();
    PlayerPrefs::SetInt(kWindowX, g.x);
    PlayerPrefs::SetInt(kWindowY, g.y);
    PlayerPrefs::SetInt(kWindowWidth, g.width);
    PlayerPrefs::SetInt(kWindowHeight, g.height);
  }
  PlayerPrefs::Save();
}

std::string ScreenshotPath(const engine::EngineOptions& options) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char name[64];
  std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &tm);
  return (engine::Paths::DataDir(options.dataDir) / "screenshots" / name).string();
}
}  // namespace

bool ShowErrorBox(const std::string& title, const std::string& text) { return engine::ShowErrorBox(title, text); }

std::string NoDisplayLine(const std::string& reason) {
  return "tidemerge: " + reason + "; run with --headless, or under xvfb-run";
}

int RunWindowed(const engine::EngineOptions& options, FrameHook hook, WindowRequest request) {
  engine::Window window;
  const bool sized = request.width > 0 && request.height > 0;
  if (!window.Open(request.width, request.height, "Tidemerge", !sized && request.remember)) {
    std::fprintf(stderr, "%s\n", NoDisplayLine(window.error()).c_str());
    return 2;
  }
  engine::EngineOptions o = options;
  o.headless = false;
  engine::Engine::Init(o);
  // The store is open now: the window comes back where the player left it, then shows.
  if (!sized && request.remember) {
    RestoreWindow(window);
    window.Show();
  }
  engine::Renderer renderer;
  if (!renderer.Init()) {
    std::fprintf(stderr, "tidemerge: the renderer cannot start: %s\n", renderer.error().c_str());
    engine::Engine::Shutdown();
    return 2;
  }
  engine::Engine::RegisterSystem(&renderer);
  engine::SdlAudio audio;
  audio.Open();
  engine::Engine::RegisterSystem(&audio);

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  bool first = true;
  bool sceneShown = false;  // the first frame of the first scene is logged (start-up measurements)
  // An error that escapes a frame still stops the engine, sound and renderer in order before it goes on up.
  std::exception_ptr failure;
  try {
  while (window.PumpEvents()) {
    auto now = Clock::now();
    double delta = first ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
    last = now;
    first = false;
    const bool showsScene = !sceneShown && !engine::SceneManager::Get().activeSceneName().empty();
    engine::Engine::StepFrame((delta < kMaxDelta ? delta : kMaxDelta) * request.speed);
    if (window.TakeScreenshotRequest()) engine::Renderer::SaveScreenshot(ScreenshotPath(o));
    // The hook sees the drawn frame before it is shown, so a script's screenshot captures it.
    bool goOn = !hook || hook();
    window.Present();
    if (showsScene) {
      sceneShown = true;
      engine::Log::Infof("first frame of {} on screen", engine::SceneManager::Get().activeSceneName());
    }
    if (!goOn || engine::Engine::QuitRequested()) break;
  }
  } catch (...) {
    failure = std::current_exception();
  }
  if (request.remember && !failure) RememberWindow(window);
  engine::Engine::Shutdown();
  engine::Engine::UnregisterSystem(&audio);
  engine::Engine::UnregisterSystem(&renderer);
  audio.Close();
  renderer.Shutdown();
  window.Close();
  if (failure) std::rethrow_exception(failure);
  return 0;
}

}  // namespace app
