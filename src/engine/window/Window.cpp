/*
 * Opens an SDL window with an OpenGL context and turns its events into engine input. UpdateSizes
 * keeps the window size, the drawable size and the origin of the game's column in step, and
 * PumpEvents relies on them to place pointers, so the methods that resize the window call it
 * again. Open starts SDL's video and Close shuts it down, after which the window can be opened
 * anew. The free functions at the top do the geometry and the display diagnosis without needing a
 * window.
 */
#include "engine/window/Window.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {
// getenv gives null for an unset variable, which a std::string must not be built from; unset and
// empty therefore look the same.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
SDL_Window* Sdl(void* w) { return static_cast<SDL_Window*>(w); }
}  // namespace

DisplayState CurrentDisplayState() {
  DisplayState s;
  s.x11Display = Env("DISPLAY");
  s.waylandDisplay = Env("WAYLAND_DISPLAY");
  return s;
}

// Missing display variables take precedence over SDL's own error. When both are set, the message
// names the X11 display.
std::string NoDisplayReason(const DisplayState& s) {
  if (s.x11Display.empty() && s.waylandDisplay.empty()) return "no display found (DISPLAY is not set)";
  if (!s.videoError.empty()) {
    std::string where = !s.x11Display.empty() ? "DISPLAY=" + s.x11Display : "WAYLAND_DISPLAY=" + s.waylandDisplay;
    return "cannot open the display (" + where + "): " + s.videoError;
  }
  return "";
}

// Scales first, then flips y. With an 800x600 window on a 1600x1200 drawable, (100, 50) becomes
// (200, 1200 - 100) = (200, 1100). A window size of 0 falls back to a scale of 1.
Vec2 WindowToScreen(Vec2 p, Vec2 windowSize, Vec2 drawableSize) {
  float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1.0f;
  float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1.0f;
  return {p.x * sx, drawableSize.y - p.y * sy};
}

GameRect GameRectIn(Vec2 drawable) {
  constexpr float kAspect = 9.0f / 16.0f;
  // The height test comes first to avoid a division by zero. The small tolerance keeps a window a
  // pixel too wide, such as 608x1080, from getting bars.
  if (drawable.y <= 0 || drawable.x / drawable.y <= kAspect + 1e-3f) return {{0, 0}, drawable};
  // Floored to whole pixels: 1920x1080 gives a width of 607 (from 607.5) and an x of 656 (from
  // 656.5).
  float w = std::floor(drawable.y * kAspect);
  return {{std::floor((drawable.x - w) * 0.5f), 0}, {w, drawable.y}};
}

// Tries the full height first and falls back to the full width. A 1920x1000 area at 9:16 capped to
// 540x960 gives 540x960 at (690, 20); an area only 400 wide gives 400x711 instead.
WindowGeometry FitWindow(const WindowGeometry& usable, float aspect, int capWidth, int capHeight) {
  int h = std::min(usable.height, capHeight);
  int w = static_cast<int>(static_cast<float>(h) * aspect + 0.5f);
  if (w > usable.width || w > capWidth) {
    w = std::min(usable.width, capWidth);
    h = static_cast<int>(static_cast<float>(w) / aspect + 0.5f);
  }
  return {usable.x + (usable.width - w) / 2, usable.y + (usable.height - h) / 2, w, h};
}

bool OnDisplay(const WindowGeometry& window, const WindowGeometry& usable) {
  int x0 = std::max(window.x, usable.x), x1 = std::min(window.x + window.width, usable.x + usable.width);
  int y0 = std::max(window.y, usable.y), y1 = std::min(window.y + window.height, usable.y + usable.height);
  // Must come before the area is computed: two negative spans would multiply to a positive
  // overlap.
  if (x1 <= x0 || y1 <= y0) return false;
  // Most of it on the display, and never taller than the display.
  long shown = static_cast<long>(x1 - x0) * (y1 - y0), all = static_cast<long>(window.width) * window.height;
  // Exactly half showing is enough: a 500x800 window with 250 of its columns inside passes, if the
  // display is at least 800 tall.
  return window.height <= usable.height && shown * 2 >= all;
}

Window::~Window() { Close(); }

bool Window::Open(int width, int height, std::string_view title, bool hidden) {
  // Opening again while open succeeds and ignores the new arguments.
  if (window_) return true;
  DisplayState state = CurrentDisplayState();
  error_ = NoDisplayReason(state);
  if (!error_.empty()) return false;
  // Touches come as touches; the mouse is fed on its own.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // PumpEvents drops mouse events made from touches by their id, but has no such check for touches
  // made from the mouse, which would act as a second pointer.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    state.videoError = SDL_GetError();
    error_ = NoDisplayReason(state);
    return false;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (hidden) flags |= SDL_WINDOW_HIDDEN;
  if (width <= 0 || height <= 0) {
    // A phone's shape, as tall as the display lets it be (at most 540x960, the game's own size).
    SDL_Rect r{0, 0, 540, 960};
    // If the call fails, r keeps the default size set above.
    SDL_GetDisplayUsableBounds(0, &r);
    // Room for the title bar, which the usable area does not leave.
    WindowGeometry fit = FitWindow({r.x, r.y, r.w, std::max(200, r.h - (r.h < 1000 ? 40 : 0))}, 9.0f / 16.0f, 540, 960);
    width = fit.width;
    height = fit.height;
  }
  std::string name(title);
  // SDL reads these attributes when the window and context are created, so they are set before
  // each try. A window without a context is destroyed, and the members are filled in only when
  // both exist.
  auto attempt = [&](int profile, int major, int minor) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* w = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w) return false;
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) {
      SDL_DestroyWindow(w);
      return false;
    }
    window_ = w;
    context_ = c;
    return true;
  };
  if (!attempt(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3) && !attempt(SDL_GL_CONTEXT_PROFILE_ES, 3, 0)) {
    error_ = std::string("cannot create an OpenGL 3.3 or OpenGL ES 3.0 window: ") + SDL_GetError();
    // Runs after SDL_GetError has been read, and balances the init above, since Close does nothing
    // without a window.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  // The glGetString calls below need a current context.
  SDL_GL_MakeCurrent(Sdl(window_), context_);
  SetVsync(true);
  UpdateSizes();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Infof("window: {}x{} drawable, OpenGL {} ({})", static_cast<int>(drawable_.x), static_cast<int>(drawable_.y),
             version ? version : "?", renderer ? renderer : "?");
  // Clears a quit left from an earlier window, or PumpEvents would report the new one as closing
  // at once.
  quit_ = false;
  return true;
}

void Window::Close() {
  if (!window_) return;
  // The context goes before its window. Clearing the pointers makes a second call, such as the
  // destructor's, return at once.
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(Sdl(window_));
  window_ = nullptr;
  context_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::SetVsync(bool on) {
  if (window_) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::UpdateSizes() {
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(Sdl(window_), &w, &h);
  SDL_GL_GetDrawableSize(Sdl(window_), &dw, &dh);
  windowSize_ = {static_cast<float>(w), static_cast<float>(h)};
  drawable_ = {static_cast<float>(dw), static_cast<float>(dh)};
  // With a drawable of zero size, the column and the camera's rectangle keep their last values.
  if (dw > 0 && dh > 0) {
    // The game is a phone's shape: a wider window shows it in a centred column between bars.
    GameRect r = GameRectIn(drawable_);
    origin_ = r.origin;
    Camera::SetScreenRect(r.origin, r.size, drawable_);
  }
}

// Maps SDL's arbitrary finger ids to small slots that stay fixed while a finger is down. Use is
// tracked in a separate flag, so no id value has to mean "free". Returns -1 for an unknown finger,
// or when all ten slots are taken.
int Window::FingerSlot(long long id, bool create) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingerUsed_[i] && fingers_[i] == id) return i;
  if (!create) return -1;
  for (int i = 0; i < kMaxFingers; ++i)
    if (!fingerUsed_[i]) {
      fingerUsed_[i] = true;
      fingers_[i] = id;
      return i;
    }
  return -1;
}

void Window::ReleaseFinger(long long id) {
  int slot = FingerSlot(id, false);
  if (slot >= 0) fingerUsed_[slot] = false;
}

bool Window::PumpEvents() {
  if (!window_) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSizes();
        // A desktop window losing focus is the app going to the background; regaining it, coming back.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !backgrounded_) {
          backgrounded_ = true;
          Engine::ApplicationPause().Raise(true);
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && backgrounded_) {
          backgrounded_ = false;
          Engine::ApplicationPause().Raise(false);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        {
          // Subtracting the origin makes positions relative to the game's column, so a press in
          // the left bar has a negative x. In a 1920x1080 window and drawable, (960, 540) becomes
          // (304, 540).
          Vec2 p = WindowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, windowSize_, drawable_) - origin_;
          if (e.type == SDL_MOUSEBUTTONDOWN)
            Input::PushPointerDown(p, 0);
          else
            Input::PushPointerUp(p, 0);
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::PushPointerMove(WindowToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, windowSize_, drawable_) - origin_, 0);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger coordinates are normalised to the window, y down.
        Vec2 p = Vec2(e.tfinger.x * drawable_.x, (1.0f - e.tfinger.y) * drawable_.y) - origin_;
        long long id = static_cast<long long>(e.tfinger.fingerId);
        // Only a press may claim a slot; movement and release of a finger that never got one are
        // dropped.
        int slot = FingerSlot(id, e.type == SDL_FINGERDOWN);
        if (slot < 0) break;
        if (e.type == SDL_FINGERDOWN) {
          // Offset by one because pointer 0 is the mouse.
          Input::PushPointerDown(p, slot + 1);
        } else if (e.type == SDL_FINGERMOTION) {
          Input::PushPointerMove(p, slot + 1);
        } else {
          Input::PushPointerUp(p, slot + 1);
          // Frees the slot for the next finger, which may then get the same pointer id.
          ReleaseFinger(id);
        }
        break;
      }
      case SDL_MOUSEWHEEL:
        Input::PushScroll({e.wheel.preciseX, e.wheel.preciseY});
        break;
      case SDL_KEYDOWN:
        // Without this, holding F11 would keep flipping fullscreen.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) Input::PushKey(Input::KeyEscape);
        if (e.key.keysym.sym == SDLK_F11) {
          Input::PushKey(Input::KeyF11);
          SetFullscreen(!IsFullscreen());
        }
        if (e.key.keysym.sym == SDLK_F12) {
          Input::PushKey(Input::KeyF12);
          screenshotRequested_ = true;
        }
        break;
      default: break;
    }
  }
  // The queue is drained even after a quit, and later calls stay false until the window is opened
  // again.
  return !quit_;
}

void Window::Show() {
  if (window_) SDL_ShowWindow(Sdl(window_));
}

bool Window::UsableBounds(WindowGeometry& out) const {
  if (!window_) return false;
  int display = SDL_GetWindowDisplayIndex(Sdl(window_));
  SDL_Rect r;
  // A negative index means SDL could not tell the display, so the first one is used.
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &r) != 0) return false;
  out = {r.x, r.y, r.w, r.h};
  return true;
}

WindowGeometry Window::Geometry() const {
  WindowGeometry g;
  if (!window_) return g;
  SDL_GetWindowPosition(Sdl(window_), &g.x, &g.y);
  SDL_GetWindowSize(Sdl(window_), &g.width, &g.height);
  return g;
}

void Window::SetGeometry(const WindowGeometry& g) {
  if (!window_) return;
  SDL_SetWindowSize(Sdl(window_), g.width, g.height);
  SDL_SetWindowPosition(Sdl(window_), g.x, g.y);
  // Refreshed now, so the sizes do not wait for the resize event in the next PumpEvents.
  UpdateSizes();
}

bool Window::IsFullscreen() const {
  // The desktop flag includes the bit of ordinary fullscreen, so either mode counts.
  return window_ && (SDL_GetWindowFlags(Sdl(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool on) {
  if (!window_) return;
  // A failed switch is only logged; the sizes are read again either way.
  if (SDL_SetWindowFullscreen(Sdl(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warningf("window: cannot switch fullscreen: {}", SDL_GetError());
  UpdateSizes();
}

void Window::Present() {
  if (window_) SDL_GL_SwapWindow(Sdl(window_));
}

bool Window::TakeScreenshotRequest() {
  // Reading clears the request, so several presses before a call yield one screenshot.
  bool r = screenshotRequested_;
  screenshotRequested_ = false;
  return r;
}

}  // namespace engine

namespace engine {

bool ShowErrorBox(const std::string& title, const std::string& text) {
  // The null parent lets the box appear when no game window exists.
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace engine
