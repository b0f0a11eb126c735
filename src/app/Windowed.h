#pragma once
// The game in a real window: SDL2 + OpenGL, wall-clock frames, drawing and sound.
#include "engine/Engine.h"

#include <functional>
#include <string>

namespace app {

// Called once per frame after the engine's frame; returns false to stop (scripts use it).
using FrameHook = std::function<bool()>;

// Opens the window and runs until it is closed or the game quits. Without a display it prints one
// line saying so and returns 2. The hook runs after each frame is drawn and before it is shown, so a
// screenshot taken there (Renderer::SaveScreenshot) captures that frame.
int RunWindowed(const engine::EngineOptions& options, FrameHook hook = nullptr);

// The line printed when no window can open, e.g. "tidemerge: no display found (DISPLAY is not set);
// run with --headless, or under xvfb-run".
std::string NoDisplayLine(const std::string& reason);

}  // namespace app
