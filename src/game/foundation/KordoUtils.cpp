/*
 * Out-of-line helpers that copy a transform or a layer, bend a movement direction and test the
 * pointer against the UI. They keep no state of their own and are independent of each other. The
 * two copy helpers do nothing when given a null object.
 */
#include "game/foundation/KordoUtils.h"

#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "platform/Platform.h"

namespace foundation {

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
  // Height is ignored, so the limit is a vertical cylinder rather than a sphere.
  v.y = 0;
  const float length = glm::length(v);
  // At the centre there is no outward direction to hold back.
  if (length <= AllowFarDistance || length <= 0.0f) return inputDirection;
  const engine::Vec3 tangent = glm::normalize(glm::cross(engine::math::Up, v));
  // With v = (3,0,0), limit 2 and input (1,0,1), radial is (1,0,0) and tangential (0,0,1). Radial
  // points outward, so (0,0,1) is returned; input (-1,0,1) points inward and passes whole.
  const engine::Vec3 radial = v * (glm::dot(inputDirection, v) / glm::dot(v, v));
  const engine::Vec3 tangential = tangent * glm::dot(inputDirection, tangent);
  if (glm::dot(radial, v) < 0) return tangential + radial;
  return tangential;
}

bool KordoUtils::IsTouchOnUI() {
  if (platform::IsAndroid()) {
    // GetTouch(0) is reached only when a touch exists.
    if (engine::Input::touchCount() <= 0) return false;
    const engine::Touch touch = engine::Input::GetTouch(0);
    return touch.phase == engine::TouchPhase::Began && engine::EventSystem::IsPointerOverUI(touch.position);
  }
  return engine::Input::GetMouseButtonDown(0) && engine::EventSystem::IsPointerOverUI(engine::Input::mousePosition());
}

}  // namespace foundation
