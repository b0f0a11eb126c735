#pragma once
// Arranges the children on a circle around this object, each facing the centre. Scene builders call
// Sort() once the children are in place.
#include "engine/Component.h"

namespace foundation {

class CircleSort : public engine::Behaviour {
 public:
  float radius = 5;
  float update = 0.5f;  // kept with the layout data; nothing reads it

  void Sort();
};

}  // namespace foundation
