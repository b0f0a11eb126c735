#include "engine/Input.h"

#include <algorithm>

namespace engine {

bool Input::GetKeyDown(int key) { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

void Input::PushPointerDown(Vec2 p, int finger) { queue_.push_back({RawEvent::Down, p, finger}); }
void Input::PushPointerMove(Vec2 p, int finger) { queue_.push_back({RawEvent::Move, p, finger}); }
void Input::PushPointerUp(Vec2 p, int finger) { queue_.push_back({RawEvent::Up, p, finger}); }
void Input::PushKey(int key) { queue_.push_back({RawEvent::Key, {0, 0}, key}); }

void Input::QueueTap(Vec2 p) {
  queue_.push_back({RawEvent::Down, p, 0});
  deferred_.push_back({RawEvent::Up, p, 0});
}

void Input::BeginFrame() {
  // Touches that ended last frame go away; the rest become stationary until they move.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  down_ = up_ = false;
  keys_.clear();

  // A down and an up of the same finger in one frame would hide the press; keep the up for next frame.
  std::vector<RawEvent> events;
  events.swap(queue_);
  bool sawDown = false;
  for (size_t i = 0; i < events.size(); ++i) {
    const RawEvent& e = events[i];
    if (e.kind == RawEvent::Key) {
      keys_.push_back(e.finger);
      continue;
    }
    if (e.kind == RawEvent::Up && sawDown) {
      queue_.insert(queue_.end(), events.begin() + static_cast<long>(i), events.end());
      break;
    }
    bool mouse = e.finger == 0;
    Touch* t = nullptr;
    for (Touch& x : touches_)
      if (x.fingerId == e.finger) t = &x;
    switch (e.kind) {
      case RawEvent::Down:
        sawDown = true;
        if (mouse) {
          down_ = held_ = true;
          mousePosition_ = e.position;
        }
        if (!mouse || mouseAsTouch_) {
          if (!t) {
            touches_.push_back({e.finger, e.position, {0, 0}, TouchPhase::Began});
          } else {
            *t = {e.finger, e.position, {0, 0}, TouchPhase::Began};
          }
        }
        break;
      case RawEvent::Move:
        if (mouse) mousePosition_ = e.position;
        if (t) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        break;
      case RawEvent::Up:
        if (mouse) {
          up_ = true;
          held_ = false;
          mousePosition_ = e.position;
        }
        if (t) {
          t->position = e.position;
          t->phase = TouchPhase::Ended;
        }
        break;
      case RawEvent::Key: break;
    }
  }
  if (!deferred_.empty()) {
    queue_.insert(queue_.end(), deferred_.begin(), deferred_.end());
    deferred_.clear();
  }
}

void Input::Reset() {
  queue_.clear();
  deferred_.clear();
  touches_.clear();
  keys_.clear();
  mousePosition_ = {0, 0};
  down_ = held_ = up_ = false;
}

}  // namespace engine
