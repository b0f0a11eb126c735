#pragma once
// Lays the active cards below it out in rows, left to right from the top, shrinking them when there
// are more than fit, but never below minScale: from there on the cards keep that size and the area
// scrolls (drag or mouse wheel; down the rows, or along a single row when `horizontal`); a card not
// wholly inside the area is not drawn. Hidden cards leave no gap. Runs after every update, allocation
// free. A press that travels further than dragThreshold along the scroll axis scrolls, and the card it
// went down on is not tapped.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class CardGrid : public engine::Behaviour, public engine::IScrollArea {
 public:
  engine::Vec2 cellSize{300, 330};
  engine::Vec2 spacing{24, 24};
  int maxColumns = 3;
  float minScale = 0.6f;
  bool horizontal = false;
  float scrollOffset = 0;  // canvas units along the scroll axis, 0 at the start
  float dragThreshold = 24;  // canvas units (about a finger's wobble)

  // The card scale the last layout used, and how far the area can scroll.
  float CardScale() const { return scale_; }
  float MaxScroll() const { return maxScroll_; }
  void ScrollBy(float units);

  void Layout();
  // Whether a press from `pressPosition` now at `position` (screen pixels) is a scroll of this area.
  bool TakesDrag(engine::Vec2 pressPosition, engine::Vec2 position) const override;
  void OnUpdate() override;
  void OnLateUpdate() override { Layout(); }

 private:
  float scale_ = 1;
  float maxScroll_ = 0;
  bool dragging_ = false;
  bool scrolling_ = false;
  engine::Vec2 pressPointer_{0, 0};
  engine::Vec2 lastPointer_{0, 0};
};

}  // namespace game
