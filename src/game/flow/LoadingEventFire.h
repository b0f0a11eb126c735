#pragma once
// Lets a scene object react to the end of a loading transition: while enabled, every OnLoadDone of the
// overlay raises this component's own OnLoadDone, where the object's reaction is bound.
#include "engine/Component.h"
#include "engine/Event.h"

namespace game {

class LoadingEventFire : public engine::Behaviour {
 public:
  engine::Event<> OnLoadDone;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
