/*
 * Keeps the rectangle of a screen-space canvas matched to the screen. Refresh gets a scale s from
 * the scaler, sizes the rectangle to screen / s and scales it by s, so it covers the screen
 * exactly. The first fit saves the rectangle's own values, which Refresh restores once the canvas
 * is in world space. While nothing has changed, Refresh returns early.
 */
#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(Vec2 screen) const {
  // A minimised window reports an empty screen; a zero or infinite scale would wreck every layout.
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0)) return 1.0f;
  if (known_ && knownScreen_ == screen && knownReference_ == referenceResolution && knownMatch_ == matchWidthOrHeight)
    return knownScale_;
  // Blending logarithms lets doubling and halving cancel out: at match 0.5, a screen twice as wide
  // and half as high as the reference gives lw = 1, lh = -1 and a scale of 1, where a plain
  // average gives 1.25.
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  float s = std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
  s = std::isfinite(s) && s > 0 ? s : 1.0f;
  known_ = true;
  knownScreen_ = screen;
  knownReference_ = referenceResolution;
  knownMatch_ = matchWidthOrHeight;
  knownScale_ = s;
  return s;
}

void Canvas::OnEnable() {
  EventSystem::Get();  // make sure pointers reach this canvas
  Refresh();
}
void Canvas::OnUpdate() { Refresh(); }

void CanvasScaler::OnEnable() {
  if (auto* c = GetComponent<Canvas>()) c->Refresh();
}

CanvasScaler* Canvas::Scaler() {
  const auto& components = gameObject()->components();
  Component* last = components.empty() ? nullptr : components.back().get();
  // The count alone would miss one component replaced by another, so the last one is compared too.
  // hasScaler_ tells a scaler that has gone from one that was never there.
  if (components.size() != scalerAmong_ || scalerAfter_.Get() != last || (hasScaler_ && !scaler_.Get())) {
    CanvasScaler* found = GetComponent<CanvasScaler>();
    scaler_ = found;
    hasScaler_ = found != nullptr;
    scalerAmong_ = components.size();
    scalerAfter_ = last;
  }
  return scaler_.Get();
}

void Canvas::Refresh() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  if (!isScreenSpace()) {
    checked_ = false;
    if (fitted_) {
      // Give back what the fit set and nobody has changed since.
      fitted_ = false;
      scaleFactor_ = 1.0f;
      if (rt->localScale() == Vec3(fitScale_, fitScale_, 1)) rt->SetLocalScale(savedScale_);
      Vec2 amin = rt->anchorMin() == Vec2(0, 0) ? savedAnchorMin_ : rt->anchorMin();
      Vec2 amax = rt->anchorMax() == Vec2(0, 0) ? savedAnchorMax_ : rt->anchorMax();
      Vec2 pivot = rt->pivot() == Vec2(0.5f, 0.5f) ? savedPivot_ : rt->pivot();
      Vec2 pos = rt->anchoredPosition() == fitPosition_ ? savedPosition_ : rt->anchoredPosition();
      Vec2 size = rt->sizeDelta() == fitSize_ ? savedSize_ : rt->sizeDelta();
      rt->Place(amin, pos, size, pivot);
      rt->SetAnchors(amin, amax);
    }
    return;
  }
  Vec2 screen = Camera::ScreenSize();
  if (!(screen.x > 0 && screen.y > 0)) return;  // keep the last layout while there is no screen
  CanvasScaler* scaler = Scaler();
  float s = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
  // Nothing moved the rectangle since it was last found fitted to this screen at this scale.
  if (checked_ && rt->version() == checkedVersion_ && screen == checkedScreen_ && s == scaleFactor_) return;
  checked_ = true;
  checkedScreen_ = screen;
  Vec2 size = screen / s;
  if (s == scaleFactor_ && rt->sizeDelta() == size && rt->anchoredPosition() == screen * 0.5f &&
      rt->localScale() == Vec3(s, s, 1) && rt->anchorMin() == Vec2(0, 0) && rt->anchorMax() == Vec2(0, 0) &&
      rt->pivot() == Vec2(0.5f, 0.5f)) {
    checkedVersion_ = rt->version();
    return;
  }
  // Saved on the first fit only; a refit would overwrite the original values with fitted ones.
  if (!fitted_) {
    fitted_ = true;
    savedAnchorMin_ = rt->anchorMin();
    savedAnchorMax_ = rt->anchorMax();
    savedPivot_ = rt->pivot();
    savedPosition_ = rt->anchoredPosition();
    savedSize_ = rt->sizeDelta();
    savedScale_ = rt->localScale();
  }
  scaleFactor_ = s;
  fitScale_ = s;
  // The pivot is the middle, so this is the screen's centre: a 540x960 screen at s = 0.5 gives
  // position (270, 480) and size 1080x1920.
  fitPosition_ = screen * 0.5f;
  fitSize_ = size;
  rt->SetLocalScale({s, s, 1});
  rt->Place({0, 0}, fitPosition_, size, {0.5f, 0.5f});
  // Read after the writes above, which move the version.
  checkedVersion_ = rt->version();
}

Canvas* Canvas::RootOf(const Transform* t) {
  Canvas* found = nullptr;
  for (; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    if (!g) continue;
    // Each live canvas met on the way up replaces the one before, leaving the outermost.
    if (auto* c = g->GetComponent<Canvas>(); c && c->IsLive()) found = c;
  }
  return found;
}

}  // namespace engine
