#include "game/foundation/KordoUtils.h"

#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "platform/Platform.h"

namespace foundation {
namespace {

KordoUtils::UIHitTest& HitTestHook() {
  static KordoUtils::UIHitTest hook;
  return hook;
}

// True when a live graphic that takes the pointer, below a live canvas, covers the point and no group
// above it lets the pointer through.
bool HitsGraphicBelow(engine::GameObject* g, const engine::Vec2& point, bool blocked) {
  if (g->IsDestroyed() || !g->activeInHierarchy()) return false;
  if (auto* group = g->GetComponent<engine::CanvasGroup>(); group && group->IsLive()) {
    if (group->ignoreParentGroups) blocked = false;
    if (!group->blocksRaycasts) blocked = true;
  }
  if (!blocked) {
    auto* graphic = g->GetComponent<engine::Graphic>();
    engine::RectTransform* rect = g->rectTransform();
    if (graphic && graphic->IsLive() && graphic->raycastTarget && rect && rect->WorldRect().Contains(point)) return true;
  }
  for (engine::Transform* child : g->transform()->children())
    if (HitsGraphicBelow(child->gameObject(), point, blocked)) return true;
  return false;
}

bool DefaultHitTest(const engine::Vec2& point) {
  bool hit = false;
  engine::World::Get().VisitActive([&](engine::GameObject* g) {
    auto* canvas = g->GetComponent<engine::Canvas>();
    if (!canvas || !canvas->IsLive()) return true;
    hit = HitsGraphicBelow(g, point, false);
    return !hit;
  });
  return hit;
}

}  // namespace

void KordoUtils::SetSameTransform(engine::Transform* t, const engine::Transform* target) {
  if (!t || !target) return;
  t->SetLocalScale(target->localScale());
  t->SetPosition(target->position());
  t->SetRotation(target->rotation());
}

void KordoUtils::SetLayerAllChildren(engine::GameObject* root, int layer) {
  if (!root) return;
  root->SetLayer(layer);
  for (engine::Transform* child : root->transform()->children()) SetLayerAllChildren(child->gameObject(), layer);
}

engine::Vec3 KordoUtils::RoundDirectionInCirlce(const engine::Transform* transform, const engine::Vec3& inputDirection,
                                                float AllowFarDistance, const engine::Vec3& mapCenter) {
  engine::Vec3 v = transform->position() - mapCenter;
  v.y = 0;
  const float length = glm::length(v);
  // At the centre there is no outward direction to hold back.
  if (length <= AllowFarDistance || length <= 0.0f) return inputDirection;
  const engine::Vec3 tangent = glm::normalize(glm::cross(engine::math::Up, v));
  const engine::Vec3 radial = v * (glm::dot(inputDirection, v) / glm::dot(v, v));
  const engine::Vec3 tangential = tangent * glm::dot(inputDirection, tangent);
  if (glm::dot(radial, v) < 0) return tangential + radial;
  return tangential;
}

bool KordoUtils::IsTouchOnUI() {
  if (platform::IsAndroid()) {
    if (engine::Input::touchCount() <= 0) return false;
    const engine::Touch touch = engine::Input::GetTouch(0);
    return touch.phase == engine::TouchPhase::Began && IsPointerOverUI(touch.position, touch.fingerId);
  }
  return engine::Input::GetMouseButtonDown(0) && IsPointerOverUI(engine::Input::mousePosition(), -1);
}

void KordoUtils::SetUIHitTest(UIHitTest test) { HitTestHook() = std::move(test); }

bool KordoUtils::IsPointerOverUI(const engine::Vec2& screenPoint, int pointerId) {
  if (const auto& hook = HitTestHook()) return hook(screenPoint, pointerId);
  return DefaultHitTest(screenPoint);
}

}  // namespace foundation
