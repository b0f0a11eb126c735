#pragma once
// Pointer and touch input, sampled once at the start of each frame. The window or a script feeds raw
// events; game code reads the frame's state. Positions are screen pixels, origin bottom-left, y up.
#include "engine/Math.h"

#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // --- reading (game code) ---
  static Vec2 mousePosition() { return mousePosition_; }
  static bool GetMouseButtonDown(int button = 0) { return button == 0 && down_; }
  static bool GetMouseButton(int button = 0) { return button == 0 && held_; }
  static bool GetMouseButtonUp(int button = 0) { return button == 0 && up_; }
  static int touchCount() { return static_cast<int>(touches_.size()); }
  static Touch GetTouch(int index) { return touches_.at(static_cast<size_t>(index)); }
  static bool GetKeyDown(int key);
  // Whether touches are reported (a touch screen, or the mouse standing in for one).
  static bool touchSupported() { return touchSupported_; }
  static void SetTouchSupported(bool v) { touchSupported_ = v; }
  // When on (the default), the mouse also reports as a touch with finger id 0.
  static void SetMouseAsTouch(bool v) { mouseAsTouch_ = v; }

  // --- feeding (window, scripts, tests) ---
  static void PushPointerDown(Vec2 position, int fingerId = 0);
  static void PushPointerMove(Vec2 position, int fingerId = 0);
  static void PushPointerUp(Vec2 position, int fingerId = 0);
  static void PushKey(int key);
  // A whole tap: down this frame, up the next.
  static void QueueTap(Vec2 position);

  // Frame step 1.
  static void BeginFrame();
  static void Reset();

  static constexpr int KeyEscape = 27;
  static constexpr int KeyF12 = 0x4000'0045;

 private:
  struct RawEvent {
    enum Kind { Down, Move, Up, Key } kind;
    Vec2 position;
    int finger;
  };
  static inline std::vector<RawEvent> queue_;
  static inline std::vector<RawEvent> deferred_;  // events held for a later frame (the up of a tap)
  static inline std::vector<Touch> touches_;
  static inline std::vector<int> keys_;
  static inline Vec2 mousePosition_{0, 0};
  static inline bool down_ = false, held_ = false, up_ = false;
  static inline bool touchSupported_ = true;
  static inline bool mouseAsTouch_ = true;
};

}  // namespace engine
