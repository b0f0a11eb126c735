#pragma once
// An ordered list of placement points (child transforms) and their world positions.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <vector>

namespace game {

class PlacePattern : public engine::Behaviour {
 public:
  engine::Color color = engine::Color::White();
  std::vector<engine::Handle<engine::Transform>> points;
  std::vector<engine::Vec3> positions;

  void LoadPositions();
  // positions[index]; an index outside the list logs "Not found index: <index>" and gives the first point.
  engine::Vec3 GetPosition(int index);

  void OnCreate() override { LoadPositions(); }
};

}  // namespace game
