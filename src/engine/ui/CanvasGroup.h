#pragma once
// Fades and blocks a subtree of the UI. Alphas multiply down the hierarchy; a group that is not
// interactable makes the buttons below it ignore presses; one that does not block raycasts lets the
// pointer through. A group with ignoreParentGroups disregards the groups above it. Only live groups count.
#include "engine/Component.h"

namespace engine {

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  float GetAlpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }

  // The combined effect of the groups on `t` and above it.
  static float AlphaAt(const Transform* t);
  static bool InteractableAt(const Transform* t);
  static bool BlocksRaycastsAt(const Transform* t);
};

}  // namespace engine
