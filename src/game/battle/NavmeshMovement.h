#pragma once
// Walking on the navigation mesh and being knocked back, through the agent on the same object.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class NavMeshAgent;
}

namespace game {

class NavmeshMovement : public engine::Behaviour {
 public:
  engine::NavMeshAgent* Agent() const { return agent.Get(); }
  void StartMove();
  void StopMove();
  void MoveTo(const engine::Vec3& targetPositon);
  float PercentVelocity() const;
  // A push of `force` units a second along `direcion` for 0.1 s; ends at once when the agent is disabled.
  engine::Routine Hit(engine::Vec3 direcion, float force);

  void OnCreate() override;

 private:
  engine::Handle<engine::NavMeshAgent> agent;
};

}  // namespace game
