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
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  float s = std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
  return std::isfinite(s) && s > 0 ? s : 1.0f;
}

void Canvas::OnEnable() {
  EventSystem::Get();  // make sure pointers reach this canvas
  Refresh();
}
void Canvas::OnUpdate() { Refresh(); }

void CanvasScaler::OnEnable() {
  if (auto* c = GetComponent<Canvas>()) c->Refresh();
}

void Canvas::Refresh() {
  if (!isScreenSpace()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Vec2 screen = Camera::ScreenSize();
  if (!(screen.x > 0 && screen.y > 0)) return;  // keep the last layout while there is no screen
  auto* scaler = GetComponent<CanvasScaler>();
  float s = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
  Vec2 size = screen / s;
  if (s == scaleFactor_ && rt->sizeDelta() == size && rt->anchoredPosition() == screen * 0.5f &&
      rt->localScale() == Vec3(s, s, 1) && rt->anchorMin() == Vec2(0, 0) && rt->anchorMax() == Vec2(0, 0) &&
      rt->pivot() == Vec2(0.5f, 0.5f))
    return;
  scaleFactor_ = s;
  rt->SetLocalScale({s, s, 1});
  rt->Place({0, 0}, screen * 0.5f, size, {0.5f, 0.5f});
}

Canvas* Canvas::RootOf(const Transform* t) {
  Canvas* found = nullptr;
  for (; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    if (!g) continue;
    if (auto* c = g->GetComponent<Canvas>(); c && c->IsLive()) found = c;
  }
  return found;
}

}  // namespace engine
