#pragma once
// Lays the active cards below it out in rows, left to right from the top, shrinking them when there
// are more than fit; hidden cards leave no gap. Runs after every update, allocation free.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class CardGrid : public engine::Behaviour {
 public:
  engine::Vec2 cellSize{300, 330};
  engine::Vec2 spacing{24, 24};
  int maxColumns = 3;

  void Layout();
  void OnLateUpdate() override { Layout(); }
};

}  // namespace game
