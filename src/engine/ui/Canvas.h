#pragma once
// The root of a screen-space UI. With a CanvasScaler the canvas is laid out at a reference resolution
// (1080x1920, portrait) and scaled to the screen; world positions of its elements are screen pixels.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;  // higher draws on top and is hit first
  void OnEnable() override;
  void OnUpdate() override;
  // Fits the root rectangle to the screen (called every frame and when the screen changes size).
  void Refresh();
  float scaleFactor() const { return scaleFactor_; }

 private:
  float scaleFactor_ = 1.0f;
};

class CanvasScaler : public Behaviour {
 public:
  Vec2 referenceResolution{1080, 1920};
  // 0 matches width, 1 matches height, in between blends logarithmically.
  float matchWidthOrHeight = 0.5f;
  float ScaleFor(Vec2 screen) const;
};

}  // namespace engine
