#pragma once
// Marks a dedicated hero model with the three animals it stands for, as authored (not sorted).
#include "engine/Component.h"
#include "game/data/GameTypes.h"

#include <array>

namespace game {

class MergeStoreComponent : public engine::Behaviour {
 public:
  AnimalType Type1 = AnimalType::Crab;
  AnimalType Type2 = AnimalType::Crab;
  AnimalType Type3 = AnimalType::Crab;

  std::array<AnimalType, 3> Types() const { return {Type1, Type2, Type3}; }
  // Same three animals in the same positions.
  bool Equals(const MergeStoreComponent& other) const { return Types() == other.Types(); }
};

}  // namespace game
