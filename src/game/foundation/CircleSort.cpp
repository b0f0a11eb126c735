/*
 * Spaces the children evenly by turning this object's forward direction about the up axis.
 */
#include "game/foundation/CircleSort.h"

#include "engine/Transform.h"

namespace foundation {

void CircleSort::Sort() {
  engine::Transform* self = transform();
  const int n = self->childCount();
  if (n == 0) return;
  const engine::Vec3 centre = self->position();
  const engine::Vec3 forward = self->forward();
  for (int i = 0; i < n; ++i) {
    engine::Transform* child = self->GetChild(i);
    // Four children get 0, 90, 180 and 270 degrees, the first one straight along forward.
    const engine::Vec3 direction = engine::math::AngleAxis(360.0f / n * i, engine::math::Up) * forward;
    child->SetPosition(centre + radius * direction);
    child->LookAt(centre);
  }
}

}  // namespace foundation
