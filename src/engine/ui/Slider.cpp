/*
 * Keeps a slider's value within its range and mirrors it in the anchors of the fill and handle.
 * Pointer input becomes a fraction of the track, then a value, and ends in Set, as do the public
 * setters. Code may also write the value field directly; OnLateUpdate notices the difference from
 * the last value shown and lays out again, without raising the event.
 */
#include "engine/ui/Slider.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

bool Slider::Set(float v, bool notify) {
  // A NaN never equals itself, so storing one would count as a change on each later comparison.
  if (std::isnan(v)) {
    Log::Warningf("Slider '{}': ignored a value that is not a number", name());
    return false;
  }
  // Tolerate a range written backwards instead of handing std::clamp an empty range.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  bool changed = v != value;
  value = v;
  // The value and the visuals are both up to date before listeners run.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Raise(v);
  return changed;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// An empty or backwards range gives 0, which also avoids dividing by zero.
float Slider::normalizedValue() const { return maxValue > minValue ? math::InverseLerp(minValue, maxValue, value) : 0; }

void Slider::SetNormalizedValue(float n) {
  if (std::isnan(n)) {
    Log::Warningf("Slider '{}': ignored a value that is not a number", name());
    return;
  }
  SetValue(minValue + (maxValue - minValue) * math::Clamp01(n));
}

bool Slider::IsInteractable() const { return interactable && IsLive() && CanvasGroup::InteractableAt(transform()); }

void Slider::UpdateVisuals() {
  shownValue_ = value;
  shown_ = true;
  const float n = normalizedValue();
  const int axis = Horizontal(direction) ? 0 : 1;
  const bool rev = Reversed(direction);
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 amin = fill->anchorMin(), amax = fill->anchorMax();
    // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    amin[axis] = rev ? 1 - n : 0;
    amax[axis] = rev ? 1 : n;
    amin[1 - axis] = 0;
    amax[1 - axis] = 1;
    // Anchors are set only when they differ, so an unchanged slider does not touch its rectangles.
    if (amin != fill->anchorMin() || amax != fill->anchorMax()) fill->SetAnchors(amin, amax);
  }
  if (RectTransform* h = handleRect.Get()) {
    Vec2 amin = h->anchorMin(), amax = h->anchorMax();
    amin[axis] = amax[axis] = rev ? 1 - n : n;
    amin[1 - axis] = 0;
    amax[1 - axis] = 1;
    if (amin != h->anchorMin() || amax != h->anchorMax()) h->SetAnchors(amin, amax);
  }
}

void Slider::OnLateUpdate() {
  if (!shown_ || shownValue_ != value) UpdateVisuals();
}

void Slider::SetFromScreen(Vec2 screen) {
  if (!IsInteractable()) return;
  // The track is the fill's (or the handle's) parent rectangle, else the slider's own.
  RectTransform* track = nullptr;
  // The fill comes first in the list, so its parent wins over the handle's.
  for (RectTransform* r : {fillRect.Get(), handleRect.Get()}) {
    if (!track && r) track = dynamic_cast<RectTransform*>(r->parent());
  }
  if (!track) track = rectTransform();
  Vec2 local;
  if (!track || !RectTransformUtility::ScreenPointToLocalPoint(track, screen, local)) return;
  Rect r = track->rect();
  const int axis = Horizontal(direction) ? 0 : 1;
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // Measured from the rectangle's low edge, since local coordinates start at the pivot: a 200 wide
  // track from -100 with a press at 50 gives 150 / 200 = 0.75.
  float n = math::Clamp01((local[axis] - r.min()[axis]) / size);
  SetNormalizedValue(Reversed(direction) ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEventData& data) { SetFromScreen(data.position); }
void Slider::OnDrag(const PointerEventData& data) { SetFromScreen(data.position); }

}  // namespace engine
