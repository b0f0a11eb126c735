#pragma once
// The game in a real window: SDL2 + OpenGL, wall-clock frames, drawing and sound.
#include "engine/Engine.h"

#include <functional>
#include <string>

namespace app {

// Called once per frame after the engine's frame; returns false to stop (scripts use it).
using FrameHook = std::function<bool()>;

// Opens the window and runs until it is closed or the game quits. Without a display it prints one
// line saying so and returns 2.
int RunWindowed(const engine::EngineOptions& options, FrameHook hook = nullptr);

}  // namespace app
