#pragma once
// The transform of a UI element: anchors in the parent's rectangle, a pivot, an anchored position and a
// size delta. Its local position is derived from those, so its world position is the pivot's point in
// screen pixels (origin bottom-left, y up) once it sits under a Canvas.
#include "engine/Transform.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Transform {
 public:
  RectTransform() = default;

  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& anchoredPosition() const { return anchoredPosition_; }
  const Vec2& sizeDelta() const { return sizeDelta_; }

  void SetAnchors(const Vec2& min, const Vec2& max);
  void SetAnchorMin(const Vec2& v) { SetAnchors(v, anchorMax_); }
  void SetAnchorMax(const Vec2& v) { SetAnchors(anchorMin_, v); }
  void SetPivot(const Vec2& v);
  void SetAnchoredPosition(const Vec2& v);
  void SetSizeDelta(const Vec2& v);
  // Stretch to fill the parent with the given insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Anchor and pivot at one normalised point of the parent, then place with a size.
  void Place(const Vec2& anchor, const Vec2& anchoredPosition, const Vec2& size, const Vec2& pivot = {0.5f, 0.5f});

  // The rectangle in local space (relative to the pivot).
  Rect rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
  // The four corners in world space (screen pixels under a canvas): bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  // Axis-aligned bounds of the world corners.
  Rect WorldRect() const;

  // Re-derives the size and the local position from the anchors; called when this or the parent
  // rectangle changes, so the kept size is always the one the parent's rectangle gives.
  void UpdateLayout();

 protected:
  void OnParentChanged() override { UpdateLayout(); }

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0, 0};
  Vec2 sizeDelta_{100, 100};
  Vec2 size_{100, 100};  // sizeDelta_ stretched by the anchors over the parent's size
};

}  // namespace engine
