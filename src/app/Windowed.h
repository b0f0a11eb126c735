#pragma once
// The game in a real window: SDL2 + OpenGL, wall-clock frames, drawing and sound.
#include "engine/Engine.h"

#include <functional>
#include <string>

namespace app {

// The windowed program, installed beside `tidemerge`: the headless program hands window runs to it.
inline constexpr const char* kWindowProgram = "tidemerge-window";

// Called once per frame after the engine's frame; returns false to stop (scripts use it).
using FrameHook = std::function<bool()>;

// Opens the window and runs until it is closed or the game quits. In the headless program this starts
// the windowed program in its place with the same command line (and returns 2 only when it cannot). Without a display it prints one
// line saying so and returns 2. The hook runs after each frame is drawn and before it is shown, so a
// screenshot taken there (Renderer::SaveScreenshot) captures that frame.
// How the window opens: `width` x `height` when given; otherwise where and how big it was when the
// player last closed it (kept in the key-value store, `remember`), else 9:16 fitted to the display.
struct WindowRequest {
  int width = 0, height = 0;
  bool remember = true;  // scripted tours open at their own size and leave the remembered one alone
  double speed = 1;      // fast-forward: each shown frame advances the game by this many times its wall time
};
int RunWindowed(const engine::EngineOptions& options, FrameHook hook = nullptr, WindowRequest request = {});

// An error box a player can read and close, in the windowed program; the headless program shows none
// (its message is already on the error stream). False when none was shown.
bool ShowErrorBox(const std::string& title, const std::string& text);

// The line printed when no window can open, e.g. "tidemerge: no display found (DISPLAY is not set);
// run with --headless, or under xvfb-run".
std::string NoDisplayLine(const std::string& reason);

}  // namespace app
