#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0 where that is all there is),
// high-DPI aware. Pumps SDL events into engine::Input: the mouse is pointer finger 0, touch fingers are
// ids 1..n, positions become screen pixels with the origin at the bottom-left. Escape (and Android's back
// key) become Input::KeyEscape; F12 asks for a screenshot.
#include "engine/Math.h"

#include <string>
#include <string_view>

namespace engine {

// What is known about the display before a window is tried; lets the "no display" reason be tested.
struct DisplayState {
  std::string x11Display;      // $DISPLAY
  std::string waylandDisplay;  // $WAYLAND_DISPLAY
  std::string videoError;      // what SDL said when video failed to start; empty if it started
};

DisplayState CurrentDisplayState();
// Why no window can open, in a few words ("no display found (DISPLAY is not set)"); empty when a
// window should open.
std::string NoDisplayReason(const DisplayState& state);
// A window point (pixels from the top-left, in window units) to screen pixels of the drawable, y up.
Vec2 WindowToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize);

// An error box a player can read and close; blocks until closed. False when none could be shown.
bool ShowErrorBox(const std::string& title, const std::string& text);

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False with `error()` saying why (no display, no OpenGL 3.3) when the window cannot open.
  bool Open(int width, int height, std::string_view title);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }

  // Feeds this frame's events to Input. False once the window has been asked to close.
  bool PumpEvents();
  // Shows the drawn frame.
  void Present();
  void SetVsync(bool on);

  Vec2 DrawableSize() const { return drawable_; }
  Vec2 WindowSize() const { return windowSize_; }
  // True once after F12 was pressed.
  bool TakeScreenshotRequest();

 private:
  void UpdateSizes();
  int FingerSlot(long long sdlFinger, bool create);
  void ReleaseFinger(long long sdlFinger);

  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  std::string error_;
  Vec2 drawable_{0, 0};
  Vec2 windowSize_{0, 0};
  bool screenshotRequested_ = false;
  bool quit_ = false;
  static constexpr int kMaxFingers = 10;
  long long fingers_[kMaxFingers] = {};
  bool fingerUsed_[kMaxFingers] = {};
};

}  // namespace engine
