#pragma once
// The root of a UI. A screen-space canvas (the default) is fitted to the screen every frame: with a
// CanvasScaler it is laid out at a reference resolution (1080x1920, portrait) and scaled to the screen, so
// world positions of its elements are screen pixels. A world-space canvas (health bars over units) is left
// where it is placed and is never hit by the pointer.
//
// Screen-space canvases belong at the root of the scene (or under an object at the origin), since their
// rectangle is placed in the parent's space.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <cstddef>
#include <cstdint>

namespace engine {

enum class CanvasRenderMode { ScreenSpace, WorldSpace };

class CanvasScaler;

class Canvas : public Behaviour {
 public:
  Canvas() = default;
  explicit Canvas(CanvasRenderMode mode) : renderMode(mode) {}
  int sortingOrder = 0;  // higher draws on top and is hit first
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;

  void OnEnable() override;
  void OnUpdate() override;
  // Fits the root rectangle to the screen (called every frame and when the screen changes size). A canvas
  // switched to world space after it was fitted gets its own rectangle back.
  void Refresh();
  // Screen pixels per canvas unit.
  float scaleFactor() const { return scaleFactor_; }
  bool isScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpace; }

  // The outermost live canvas at or above `t` (nested canvases belong to their root), or nullptr.
  static Canvas* RootOf(const Transform* t);

 private:
  float scaleFactor_ = 1.0f;
  // The rectangle as it was before the first fit, and what the last fit set.
  bool fitted_ = false;
  float fitScale_ = 1.0f;
  Vec2 fitPosition_{0, 0}, fitSize_{0, 0};
  Vec2 savedAnchorMin_{0, 0}, savedAnchorMax_{0, 0}, savedPivot_{0, 0}, savedPosition_{0, 0}, savedSize_{0, 0};
  Vec3 savedScale_{1, 1, 1};
  // The rectangle's version and the screen when it was last found fitted: any change of the rectangle
  // moves its version, so an unchanged one needs no look at its fields.
  bool checked_ = false;
  uint32_t checkedVersion_ = 0;
  Vec2 checkedScreen_{0, 0};
  // The object's scaler, looked up again only when the object's components changed (asked every frame).
  CanvasScaler* Scaler();
  Handle<CanvasScaler> scaler_;
  bool hasScaler_ = false;
  size_t scalerAmong_ = static_cast<size_t>(-1);  // how many components the object had then
  Handle<Component> scalerAfter_;                 // and its last one
};

class CanvasScaler : public Behaviour {
 public:
  Vec2 referenceResolution{1080, 1920};
  // 0 matches width, 1 matches height, in between blends logarithmically.
  float matchWidthOrHeight = 0.5f;
  void OnEnable() override;  // refits its canvas, whichever was added first
  // Screen pixels per canvas unit for a screen of this size; 1 for an empty screen or a bad reference.
  float ScaleFor(Vec2 screen) const;

 private:
  // The last answer and what it was worked out from: canvases ask every frame.
  mutable bool known_ = false;
  mutable Vec2 knownScreen_{0, 0}, knownReference_{0, 0};
  mutable float knownMatch_ = 0, knownScale_ = 1;
};

}  // namespace engine
