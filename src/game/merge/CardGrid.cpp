#include "game/merge/CardGrid.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace game {

void CardGrid::Layout() {
  engine::RectTransform* area = rectTransform();
  if (!area) return;
  int count = 0;
  for (engine::Transform* c : transform()->children())
    if (c->gameObject()->activeSelf() && !c->gameObject()->IsDestroyed()) ++count;
  if (count == 0) return;
  const engine::Vec2 size = area->rect().size();
  const engine::Vec2 pitch = cellSize + spacing;
  // As many columns as allowed; more only when the cards would otherwise have to shrink further.
  auto scaleFor = [&](int cols) {
    int rows = (count + cols - 1) / cols;
    return std::min({1.0f, size.x / (static_cast<float>(cols) * pitch.x), size.y / (static_cast<float>(rows) * pitch.y)});
  };
  int columns = std::max(1, std::min(count, maxColumns));
  float scale = scaleFor(columns);
  for (int cols = columns + 1; cols <= count; ++cols) {
    float s = scaleFor(cols);
    if (s > scale + 1e-4f) {
      scale = s;
      columns = cols;
    }
  }
  const int used = std::min(columns, count);
  const float left = -0.5f * static_cast<float>(used) * pitch.x * scale + 0.5f * pitch.x * scale;
  const float top = 0.5f * size.y - 0.5f * pitch.y * scale;
  int i = 0;
  for (engine::Transform* c : transform()->children()) {
    engine::GameObject* g = c->gameObject();
    if (!g->activeSelf() || g->IsDestroyed()) continue;
    auto* rt = g->rectTransform();
    if (!rt) continue;
    const int col = i % columns, row = i / columns;
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition({left + static_cast<float>(col) * pitch.x * scale, top - static_cast<float>(row) * pitch.y * scale});
    c->SetLocalScale({scale, scale, 1});
    ++i;
  }
}

}  // namespace game
