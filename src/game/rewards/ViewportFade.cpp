/*
 * Sets each row's alpha from the vertical overlap of its world rectangle with the window's, late
 * in the frame.
 */
#include "game/rewards/ViewportFade.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace game {

void ViewportFade::OnLateUpdate() {
  engine::RectTransform* list = content.Get();
  engine::RectTransform* window = gameObject()->rectTransform();
  if (!list || !window) return;
  const engine::Rect view = window->WorldRect();
  for (int i = 0; i < list->childCount(); ++i) {
    engine::Transform* child = list->GetChild(i);
    auto* group = child->gameObject()->GetComponent<engine::CanvasGroup>();
    auto* rect = child->gameObject()->rectTransform();
    if (!group || !rect) continue;
    const engine::Rect r = rect->WorldRect();
    // Negative when the row lies wholly above or below the window, which the clamp turns into 0. A
    // row 100 high with 75 inside gets (0.75 - 0.5) * 2 = 0.5.
    const float inside = std::min(r.y + r.height, view.y + view.height) - std::max(r.y, view.y);
    // Gone by the time half the row is out, so nothing spills far over the frame.
    group->alpha = r.height > 0 ? std::clamp((inside / r.height - 0.5f) * 2.0f, 0.0f, 1.0f) : 1.0f;
  }
}

}  // namespace game
