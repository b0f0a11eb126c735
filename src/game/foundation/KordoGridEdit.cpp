/*
 * Maps a child's index to a cell and the cell to a local position; Sort() applies both to the
 * children in their order. Columns fill first, then rows, then layers, so reordering the children
 * moves them to other cells.
 */
#include "game/foundation/KordoGridEdit.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <string>

namespace foundation {

glm::ivec3 KordoGridEdit::GetCoord(int index) const {
  const int perLayer = row * col;
  if (perLayer <= 0 || index < 0) return {0, 0, 0};
  const int r = index % perLayer;
  // With 5 rows and 5 columns, index 32 leaves 7 within its layer: column 2, layer 1, row 1.
  return {r % col, index / perLayer, r / col};
}

engine::Vec3 KordoGridEdit::CellPosition(const glm::ivec3& cell) const {
  // Five columns spaced 0.5 apart run from x = -1 to 1, and five such rows from z = 1 down to -1;
  // y starts at 0.
  return {spacingX * cell.x - spacingX * (col - 1) / 2.0f, spacingY * cell.y, spacingZ * (row - 1) / 2.0f - spacingZ * cell.z};
}

void KordoGridEdit::Sort() {
  engine::Transform* self = transform();
  // Empty or negative sizes make no cells.
  const long long cells = row > 0 && col > 0 && height > 0 ? 1LL * row * col * height : 0;
  for (int i = 0; i < self->childCount() && i < cells; ++i) {
    engine::Transform* child = self->GetChild(i);
    child->SetLocalPosition(CellPosition(GetCoord(i)));
    child->SetLocalEulerAngles(childEuler);
    child->SetLocalScale(engine::Vec3(scaleChild));
  }
}

void KordoGridEdit::SetFirstGrandchildrenActive(bool active) {
  for (engine::Transform* child : transform()->children())
    if (child->childCount() > 0) child->GetChild(0)->gameObject()->SetActive(active);
}

void KordoGridEdit::HideRender() { SetFirstGrandchildrenActive(false); }
void KordoGridEdit::ShowRender() { SetFirstGrandchildrenActive(true); }

void KordoGridEdit::ReNameChild() {
  engine::Transform* self = transform();
  for (int i = 0; i < self->childCount(); ++i) self->GetChild(i)->gameObject()->SetName(std::to_string(i + 1));
}

}  // namespace foundation
