#pragma once
// What the event system tells components about a pointer, and the interfaces they implement to hear it.
// A component takes part by also deriving from one or more handler interfaces:
//   class SwipeView : public Behaviour, public IPointerDownHandler, public IDragHandler { ... };
// The event system looks for live handlers on the object under the pointer and then up its parents;
// the nearest one of each kind gets the event.
#include "engine/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;          // the finger id (0 is the mouse)
  Vec2 position{0, 0};        // screen pixels now
  Vec2 delta{0, 0};           // movement since the last event of this pointer
  Vec2 pressPosition{0, 0};   // where the pointer went down
  GameObject* pressed = nullptr;  // the object the pointer went down on (the raycast hit), valid during the call
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Goes to the handler found when the pointer went down, wherever the pointer is now.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A pointer went down and up again over the same handler.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Every frame in which a pointer that went down on the handler moves, until it is released.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

// A scrolling area among the parents of what the pointer went down on. Once it takes the drag (the press
// has travelled far enough along its scroll axis) the press is a scroll, not a tap: it never clicks.
class IScrollArea {
 public:
  virtual ~IScrollArea() = default;
  virtual bool TakesDrag(Vec2 pressPosition, Vec2 position) const = 0;
};

}  // namespace engine
