#pragma once
// A landing slot of a merge machine. Pressing it knocks it down a little (its spring brings it back).
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Place : public engine::Behaviour {
 public:
  engine::Handle<engine::Rigidbody> rb;

  void OnCreate() override;
  void OnPointerPress() override;
};

}  // namespace game
