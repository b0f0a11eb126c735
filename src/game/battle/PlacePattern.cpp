#include "game/battle/PlacePattern.h"

#include "engine/Log.h"
#include "engine/Transform.h"

namespace game {

void PlacePattern::LoadPositions() {
  positions.clear();
  for (auto& p : points)
    if (engine::Transform* t = p.Get()) positions.push_back(t->position());
}

engine::Vec3 PlacePattern::GetPosition(int index) {
  if (positions.empty()) LoadPositions();
  if (index < 0 || index >= static_cast<int>(positions.size())) {
    engine::Log::Error("Not found index: " + std::to_string(index));
    // An empty pattern has no first point either: the origin, rather than reading past the list.
    return positions.empty() ? engine::Vec3{0, 0, 0} : positions[0];
  }
  return positions[static_cast<size_t>(index)];
}

}  // namespace game
