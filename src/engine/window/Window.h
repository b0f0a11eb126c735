#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0 where that is all there is),
// high-DPI aware. Pumps SDL events into engine::Input: the mouse is pointer finger 0, touch fingers are
// ids 1..n, positions become screen pixels with the origin at the bottom-left. Escape (and Android's back
// key) become Input::KeyEscape; F11 switches fullscreen; F12 asks for a screenshot. Losing and regaining
// focus raise Engine::ApplicationPause(true / false), as an app going to the background and coming back.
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

// The part of a drawable the game draws into: all of it, or a centred 9:16 column when it is wider.
struct GameRect {
  Vec2 origin{0, 0};
  Vec2 size{0, 0};
};
GameRect GameRectIn(Vec2 drawable);

// Where a window stands and how big it is, in window units.
struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};
// The largest window of `aspect` (width / height) no bigger than `cap` that fits in `usable` (the
// display's area left by panels), centred in it.
WindowGeometry FitWindow(const WindowGeometry& usable, float aspect, int capWidth, int capHeight);
// Whether a remembered window still shows on this display: at least a good part of it inside `usable`.
bool OnDisplay(const WindowGeometry& window, const WindowGeometry& usable);

// An error box a player can read and close; blocks until closed. False when none could be shown.
bool ShowErrorBox(const std::string& title, const std::string& text);

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False with `error()` saying why (no display, no OpenGL 3.3) when the window cannot open. A size of
  // 0 fits a 9:16 window into the display's usable height. A hidden window waits for Show().
  bool Open(int width, int height, std::string_view title, bool hidden = false);
  void Show();
  // The display's usable area (without panels and docks); false when it is not known.
  bool UsableBounds(WindowGeometry& out) const;
  WindowGeometry Geometry() const;
  void SetGeometry(const WindowGeometry& g);
  bool IsFullscreen() const;
  void SetFullscreen(bool on);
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
  Vec2 origin_{0, 0};  // of the game's column in the drawable
  bool screenshotRequested_ = false;
  bool quit_ = false;
  bool backgrounded_ = false;  // focus was lost: the next gain is a return to the foreground
  static constexpr int kMaxFingers = 10;
  long long fingers_[kMaxFingers] = {};
  bool fingerUsed_[kMaxFingers] = {};
};

}  // namespace engine
