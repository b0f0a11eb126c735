#pragma once
// Pointer and touch input, sampled once at the start of each frame. The window or a script feeds raw
// events; game code reads the frame's state. Positions are screen pixels, origin bottom-left, y up.
//
// Finger 0 is the mouse (or the first finger standing in for it). A pointer changes state at most once a
// frame: a down that follows a down or an up of the same finger in one frame waits for the next frame, and
// so does an up that follows a down, so every press is seen for at least one frame. Later events of that
// finger wait with it, in order; other fingers and keys go on.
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
  // How far the mouse wheel turned this frame (notches; y positive away from the player).
  static Vec2 mouseScrollDelta() { return scroll_; }
  // How far the mouse moved during this frame's sampling.
  static Vec2 mouseDelta() { return mouseDelta_; }
  static bool GetMouseButtonDown(int button = 0) { return button == 0 && down_; }
  static bool GetMouseButton(int button = 0) { return button == 0 && held_; }
  static bool GetMouseButtonUp(int button = 0) { return button == 0 && up_; }
  static int touchCount() { return static_cast<int>(touches_.size()); }
  // The touch at `index` (0 to touchCount()-1). A bad index logs an error and gives an ended touch.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches() { return touches_; }
  static bool GetKeyDown(int key);
  // Whether touches are reported (a touch screen, or the mouse standing in for one).
  static bool touchSupported() { return touchSupported_; }
  static void SetTouchSupported(bool v) { touchSupported_ = v; }
  // When on (the default), the mouse also reports as a touch with finger id 0.
  static void SetMouseAsTouch(bool v) { mouseAsTouch_ = v; }
  static bool mouseAsTouch() { return mouseAsTouch_; }

  // --- feeding (window, scripts, tests) ---
  static void PushPointerDown(Vec2 position, int fingerId = 0);
  static void PushPointerMove(Vec2 position, int fingerId = 0);
  static void PushPointerUp(Vec2 position, int fingerId = 0);
  // The system took the pointer away (focus lost, gesture taken over): the touch ends as Canceled.
  static void PushPointerCancel(Vec2 position, int fingerId = 0);
  static void PushKey(int key);
  static void PushScroll(Vec2 notches);
  // A whole tap: down in the next sampled frame, up in the one after.
  static void QueueTap(Vec2 position, int fingerId = 0);

  // Frame step 1.
  static void BeginFrame();
  // Drops every queued event and pointer, and restores the defaults (touch supported, mouse as touch).
  static void Reset();

  static constexpr int KeyEscape = 27;
  static constexpr int KeyF11 = 0x4000'0044;
  static constexpr int KeyF12 = 0x4000'0045;

 private:
  struct RawEvent {
    enum Kind { Down, Move, Up, Cancel, Key, Scroll } kind;
    Vec2 position;
    int finger;
  };
  static void Apply(const RawEvent& e);
  static Touch* FindTouch(int finger);

  static inline std::vector<RawEvent> queue_;
  static inline std::vector<RawEvent> sampling_;  // the queue being sampled; swapped with queue_, capacity kept
  static inline std::vector<int> heldBack_;       // fingers whose events wait for the next frame
  static inline std::vector<int> changed_;        // fingers that went down or up in this sampling
  static inline std::vector<int> wentDown_;       // fingers that went down in this sampling
  static inline std::vector<Touch> touches_;
  static inline std::vector<int> keys_;
  static inline Vec2 mousePosition_{0, 0};
  static inline Vec2 scroll_{0, 0};
  static inline Vec2 mouseDelta_{0, 0};
  static inline bool down_ = false, held_ = false, up_ = false;
  static inline bool touchSupported_ = true;
  static inline bool mouseAsTouch_ = true;
};

}  // namespace engine
