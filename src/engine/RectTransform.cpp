/*
 * Turns anchors, pivot, anchored position and size delta into a size and a local position. The
 * setters store their values and then run UpdateLayout, which reads the parent's current size and
 * passes the change down to child rectangles. World corners and bounds are computed on request
 * from that size and the transform's matrix.
 */
#include "engine/RectTransform.h"

#include <algorithm>

namespace engine {

void RectTransform::UpdateLayout() {
  auto* p = ComponentCast<RectTransform>(parent());
  // With both anchors at one point the span is 0 and sizeDelta_ is the size itself. Without a
  // RectTransform parent the anchors add nothing.
  size_ = sizeDelta_ + (anchorMax_ - anchorMin_) * (p ? p->size_ : Vec2(0, 0));
  Vec2 local = anchoredPosition_;
  if (p) {
    Rect pr = p->rect();
    Vec2 ref = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    local += pr.min() + ref * pr.size();
  }
  Vec3 lp = localPosition();
  SetLocalPosition({local.x, local.y, lp.z});
  // Children go last because their layout reads the size_ set above.
  for (Transform* c : children()) {
    if (auto* rc = ComponentCast<RectTransform>(c)) rc->UpdateLayout();
  }
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  anchorMin_ = min;
  anchorMax_ = max;
  UpdateLayout();
}
void RectTransform::SetPivot(const Vec2& v) {
  pivot_ = v;
  UpdateLayout();
}
void RectTransform::SetAnchoredPosition(const Vec2& v) {
  anchoredPosition_ = v;
  UpdateLayout();
}
void RectTransform::SetSizeDelta(const Vec2& v) {
  sizeDelta_ = v;
  UpdateLayout();
}
void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  pivot_ = {0.5f, 0.5f};
  // Stretch(10, 20, 30, 40) in a 200 by 100 parent gives a delta of (-40, -60), so a size of 160
  // by 40, and an offset of (-10, -10), which leaves exactly those insets.
  sizeDelta_ = {-(left + right), -(bottom + top)};
  anchoredPosition_ = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  UpdateLayout();
}
void RectTransform::Place(const Vec2& anchor, const Vec2& pos, const Vec2& size, const Vec2& pivot) {
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivot;
  sizeDelta_ = size;
  anchoredPosition_ = pos;
  UpdateLayout();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = rect();
  const Mat4& m = localToWorldMatrix();
  out[0] = Vec3(m * Vec4(r.x, r.y, 0, 1));
  out[1] = Vec3(m * Vec4(r.x, r.y + r.height, 0, 1));
  out[2] = Vec3(m * Vec4(r.x + r.width, r.y + r.height, 0, 1));
  out[3] = Vec3(m * Vec4(r.x + r.width, r.y, 0, 1));
}

Rect RectTransform::WorldRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  // Under rotation any corner can be the extreme one, so all four are compared.
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, c[i].x);
    maxX = std::max(maxX, c[i].x);
    minY = std::min(minY, c[i].y);
    maxY = std::max(maxY, c[i].y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
