#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace engine {
namespace {
// Visits the live groups from `t` upwards, stopping after one that ignores its parents or when the
// visitor returns false.
template <typename F>
void ForEachGroup(const Transform* t, F&& visit) {
  for (; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    if (!g) continue;
    auto* group = g->GetComponent<CanvasGroup>();
    if (!group || !group->IsLive()) continue;
    if (!visit(*group) || group->ignoreParentGroups) return;
  }
}
}  // namespace

float CanvasGroup::AlphaAt(const Transform* t) {
  float a = 1.0f;
  ForEachGroup(t, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableAt(const Transform* t) {
  bool ok = true;
  ForEachGroup(t, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform* t) {
  bool ok = true;
  ForEachGroup(t, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

}  // namespace engine
