#include "game/merge/CardGrid.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace game {

void CardGrid::ScrollBy(float units) { scrollOffset = std::clamp(scrollOffset + units, 0.0f, maxScroll_); }

bool CardGrid::TakesDrag(engine::Vec2 pressPosition, engine::Vec2 position) const {
  if (maxScroll_ <= 0 || !IsLive()) return false;
  const engine::RectTransform* area = rectTransform();
  if (!area) return false;
  const engine::Vec2 travel = (position - pressPosition) / std::max(1e-3f, area->lossyScale().y);
  return std::fabs(horizontal ? travel.x : travel.y) > dragThreshold;
}

void CardGrid::OnUpdate() {
  if (maxScroll_ <= 0) {
    dragging_ = scrolling_ = false;
    return;
  }
  engine::RectTransform* area = rectTransform();
  if (!area) return;
  const engine::Rect screen = area->WorldRect();
  const float perUnit = std::max(1e-3f, area->lossyScale().y);
  const engine::Vec2 p = engine::Input::mousePosition();
  const bool over = p.x >= screen.x && p.x <= screen.x + screen.width && p.y >= screen.y && p.y <= screen.y + screen.height;
  if (engine::Input::GetMouseButtonDown(0) && over) {
    dragging_ = true;
    scrolling_ = false;
    pressPointer_ = lastPointer_ = p;
  }
  // A small wobble of a tap does not move the cards; past the threshold they follow the finger from
  // where it went down.
  if (dragging_ && !scrolling_ && engine::Input::GetMouseButton(0) && TakesDrag(pressPointer_, p)) scrolling_ = true;
  if (scrolling_ && engine::Input::GetMouseButton(0)) {
    engine::Vec2 d = (p - lastPointer_) / perUnit;
    lastPointer_ = p;
    // The cards follow the finger.
    ScrollBy(horizontal ? -d.x : d.y);
  }
  if (!engine::Input::GetMouseButton(0)) dragging_ = scrolling_ = false;
  const engine::Vec2 wheel = engine::Input::mouseScrollDelta();
  if (over && (wheel.x != 0 || wheel.y != 0)) {
    const engine::Vec2 pitch = (cellSize + spacing) * scale_;
    ScrollBy(horizontal ? -(wheel.y + wheel.x) * pitch.x * 0.5f : -wheel.y * pitch.y * 0.5f);
  }
}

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
  // Too many to show at a readable size: keep that size and scroll.
  maxScroll_ = 0;
  if (scale < minScale) {
    scale = minScale;
    if (horizontal) {
      // A scrolling row fills the area's height with whole rows of cards, as big as that allows.
      scale = std::clamp(size.y / pitch.y, minScale, 1.0f);
      int rows = std::max(1, static_cast<int>(size.y / (pitch.y * scale)));
      columns = (count + rows - 1) / rows;
      maxScroll_ = std::max(0.0f, static_cast<float>(columns) * pitch.x * scale - size.x);
    } else {
      columns = std::max(1, std::min(count, static_cast<int>(size.x / (pitch.x * scale))));
      int rows = (count + columns - 1) / columns;
      maxScroll_ = std::max(0.0f, static_cast<float>(rows) * pitch.y * scale - size.y);
    }
  }
  scrollOffset = std::clamp(scrollOffset, 0.0f, maxScroll_);
  scale_ = scale;
  const bool scrolls = maxScroll_ > 0;
  const int used = std::min(columns, count);
  float left = -0.5f * static_cast<float>(used) * pitch.x * scale + 0.5f * pitch.x * scale;
  float top = 0.5f * size.y - 0.5f * pitch.y * scale;
  if (scrolls && horizontal) left = -0.5f * size.x + 0.5f * pitch.x * scale - scrollOffset;
  if (scrolls && !horizontal) top += scrollOffset;
  const engine::Vec2 half = cellSize * scale * 0.5f;
  int i = 0;
  for (engine::Transform* c : transform()->children()) {
    engine::GameObject* g = c->gameObject();
    if (!g->activeSelf() || g->IsDestroyed()) continue;
    auto* rt = g->rectTransform();
    if (!rt) continue;
    const int col = i % columns, row = i / columns;
    const engine::Vec2 at{left + static_cast<float>(col) * pitch.x * scale, top - static_cast<float>(row) * pitch.y * scale};
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition(at);
    // A scrolled card partly outside the area is not drawn rather than drawn over its neighbours.
    const bool inside = !scrolls || (std::abs(at.x) + half.x <= 0.5f * size.x + 1 && std::abs(at.y) + half.y <= 0.5f * size.y + 1);
    c->SetLocalScale(inside ? engine::Vec3{scale, scale, 1} : engine::Vec3{0, 0, 1});
    ++i;
  }
}

}  // namespace game
