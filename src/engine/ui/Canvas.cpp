#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(Vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  return std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
}

void Canvas::OnEnable() { Refresh(); }
void Canvas::OnUpdate() { Refresh(); }

void Canvas::Refresh() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Vec2 screen = Camera::ScreenSize();
  auto* scaler = GetComponent<CanvasScaler>();
  float s = scaler ? scaler->ScaleFor(screen) : 1.0f;
  Vec2 size = screen / s;
  if (s == scaleFactor_ && rt->sizeDelta() == size && rt->anchoredPosition() == screen * 0.5f) return;
  scaleFactor_ = s;
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetLocalScale({s, s, 1});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(screen * 0.5f);
}

}  // namespace engine
