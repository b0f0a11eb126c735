#pragma once
// A value between minValue and maxValue, shown by a fill rectangle and a handle, and set by pressing or
// dragging along it while interactable. Health and progress bars use it without interaction.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Behaviour, public IPointerDownHandler, public IDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool interactable = true;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  // The fill is anchored from the start of its parent to the value; the handle sits at the value.
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Event<float> onValueChanged;

  // Clamps (and rounds with wholeNumbers), updates the visuals and raises onValueChanged when it changed.
  // A value that is not a number is refused with a warning.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  bool IsInteractable() const;
  // Lays out fillRect and handleRect for the current value (also done each frame when `value` was set
  // directly).
  void UpdateVisuals();

  void OnEnable() override { UpdateVisuals(); }
  void OnLateUpdate() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  bool Set(float v, bool notify);
  void SetFromScreen(Vec2 screen);
  float shownValue_ = -1;
  bool shown_ = false;
};

}  // namespace engine
