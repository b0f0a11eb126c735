/*
 * Collects raw pointer, key and wheel events in a queue and turns them into one steady state per
 * frame. The Push methods only append; BeginFrame clears last frame's changes, then applies each
 * event or puts it back for the next frame. Apply updates the mouse state and the touch list,
 * which the readers see unchanged until the next BeginFrame.
 */
#include "engine/Input.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine {
namespace {
bool Has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
}  // namespace

bool Input::GetKeyDown(int key) { return Has(keys_, key); }

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) {
    Log::Errorf("Input::GetTouch: index {} out of range ({} touches)", index, touchCount());
    Touch none;
    // No real touch is matched by id -1, and the Ended phase keeps callers from treating it as a
    // press.
    none.fingerId = -1;
    none.phase = TouchPhase::Ended;
    return none;
  }
  return touches_[static_cast<size_t>(index)];
}

void Input::PushPointerDown(Vec2 p, int finger) { queue_.push_back({RawEvent::Down, p, finger}); }
void Input::PushPointerMove(Vec2 p, int finger) { queue_.push_back({RawEvent::Move, p, finger}); }
void Input::PushPointerUp(Vec2 p, int finger) { queue_.push_back({RawEvent::Up, p, finger}); }
void Input::PushPointerCancel(Vec2 p, int finger) { queue_.push_back({RawEvent::Cancel, p, finger}); }
// A key code travels in the finger field, and a scroll amount in the position field, so these
// kinds must not reach the finger checks.
void Input::PushKey(int key) { queue_.push_back({RawEvent::Key, {0, 0}, key}); }
void Input::PushScroll(Vec2 notches) { queue_.push_back({RawEvent::Scroll, notches, 0}); }

void Input::QueueTap(Vec2 p, int finger) {
  // The up is held back by the one-change-a-frame rule, so it lands in the frame after the down.
  queue_.push_back({RawEvent::Down, p, finger});
  queue_.push_back({RawEvent::Up, p, finger});
}

// The pointer is into touches_, so it holds only until that list grows or shrinks.
Touch* Input::FindTouch(int finger) {
  for (Touch& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void Input::Apply(const RawEvent& e) {
  const bool mouse = e.finger == 0;
  Touch* t = FindTouch(e.finger);
  // An ended touch stays listed until the next BeginFrame, but later moves and ups must not change
  // it.
  const bool touchOpen = t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
  if (mouse) {
    // Summed over all events of the frame, so several small moves add up to the full distance.
    mouseDelta_ += e.position - mousePosition_;
    mousePosition_ = e.position;
  }
  switch (e.kind) {
    case RawEvent::Down:
      if (mouse) down_ = held_ = true;
      // With mouseAsTouch_ off, finger 0 sets only the button state and opens no touch.
      if (!mouse || mouseAsTouch_) {
        // A finger that is still down (its up was lost) starts over.
        if (t) {
          *t = {e.finger, e.position, {0, 0}, TouchPhase::Began};
        } else {
          touches_.push_back({e.finger, e.position, {0, 0}, TouchPhase::Began});
        }
      }
      break;
    case RawEvent::Move:
      if (touchOpen) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // A touch that began this frame stays Began even if it also moves; only its position and
        // delta change.
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      }
      break;
    case RawEvent::Up:
    case RawEvent::Cancel:
      // A cancel releases the button like an up, and a release without a press is ignored.
      if (mouse && held_) {
        up_ = true;
        held_ = false;
      }
      if (touchOpen) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = e.kind == RawEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      }
      break;
    case RawEvent::Key:
    case RawEvent::Scroll: break;
  }
}

void Input::BeginFrame() {
  // Touches that ended last frame go away; the rest become stationary until they move.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  down_ = up_ = false;
  mouseDelta_ = {0, 0};
  scroll_ = {0, 0};
  keys_.clear();
  heldBack_.clear();
  changed_.clear();
  wentDown_.clear();

  // Sample from the second buffer; held-back events go back into queue_, ahead of anything pushed later.
  sampling_.clear();
  // Swapping empties queue_ before the loop, so events can be put back into it without disturbing
  // the list being read.
  sampling_.swap(queue_);
  for (const RawEvent& e : sampling_) {
    if (e.kind == RawEvent::Key) {
      keys_.push_back(e.finger);
      continue;
    }
    if (e.kind == RawEvent::Scroll) {
      scroll_ += e.position;
      continue;
    }
    // Once one event of a finger is held, all its later ones are too, which keeps their order. For
    // down, move, up, down of one finger, frame 1 applies the down and move, frame 2 the up, and
    // frame 3 the second down.
    bool hold = Has(heldBack_, e.finger);
    if (!hold && e.kind == RawEvent::Down) hold = Has(changed_, e.finger);
    if (!hold && (e.kind == RawEvent::Up || e.kind == RawEvent::Cancel)) hold = Has(wentDown_, e.finger);
    if (hold) {
      if (!Has(heldBack_, e.finger)) heldBack_.push_back(e.finger);
      queue_.push_back(e);
      continue;
    }
    Apply(e);
    if (e.kind == RawEvent::Down) wentDown_.push_back(e.finger);
    // Moves don't count as a change, so a press may still follow a move in the same frame.
    if (e.kind != RawEvent::Move) changed_.push_back(e.finger);
  }
  sampling_.clear();
}

void Input::Reset() {
  queue_.clear();
  sampling_.clear();
  heldBack_.clear();
  changed_.clear();
  wentDown_.clear();
  touches_.clear();
  keys_.clear();
  mousePosition_ = {0, 0};
  mouseDelta_ = {0, 0};
  down_ = held_ = up_ = false;
  touchSupported_ = true;
  mouseAsTouch_ = true;
}

}  // namespace engine
