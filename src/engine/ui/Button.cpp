#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {

bool Button::IsInteractable() const {
  if (!interactable || !IsLive()) return false;
  for (Transform* t = transform(); t; t = t->parent()) {
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->IsLive()) {
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

void Button::Press() {
  if (IsInteractable()) onClick.Raise();
}

void Slider::SetValue(float v) {
  v = std::clamp(v, minValue, maxValue);
  if (v == value) return;
  value = v;
  onValueChanged.Raise(v);
}

float Slider::normalizedValue() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0; }

}  // namespace engine
