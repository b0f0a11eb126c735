/*
 * Drives a unit's walking through its NavMeshAgent. StopMove halts the agent and switches
 * avoidance off, and StartMove undoes both, while MoveTo only hands over a destination. Without an
 * agent these calls do nothing.
 */
#include "game/battle/NavmeshMovement.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/navigation/NavMeshAgent.h"

namespace game {

void NavmeshMovement::OnCreate() { agent = GetComponent<engine::NavMeshAgent>(); }

void NavmeshMovement::StartMove() {
  if (engine::NavMeshAgent* a = agent.Get()) {
    a->obstacleAvoidance = true;
    a->SetStopped(false);
  }
}

void NavmeshMovement::StopMove() {
  if (!IsLive()) return;
  if (engine::NavMeshAgent* a = agent.Get()) {
    a->SetStopped(true);
    a->SetVelocity({0, 0, 0});
    // A stopped agent wants no speed, so steering around others cannot move it: skip that costly
    // sampling until it walks again.
    a->obstacleAvoidance = false;
  }
}

void NavmeshMovement::MoveTo(const engine::Vec3& targetPositon) {
  if (engine::NavMeshAgent* a = agent.Get()) a->SetDestination(targetPositon);
}

float NavmeshMovement::PercentVelocity() const {
  engine::NavMeshAgent* a = agent.Get();
  // A speed of zero would divide by zero, so it counts as standing still; velocity 3 at speed 4
  // gives 0.75.
  if (!a || a->speed <= 0) return 0;
  return glm::length(a->velocity()) / a->speed;
}

// Pushes the agent for about 0.1 s, one move per frame and at least one. The handle is copied and
// looked up again after each wait, because the agent may be gone by then.
engine::Routine NavmeshMovement::Hit(engine::Vec3 direcion, float force) {
  engine::Handle<engine::NavMeshAgent> a = agent;
  float elapsed = 0;
  do {
    engine::NavMeshAgent* live = a.Get();
    if (!live || !live->IsLive()) co_return;
    elapsed += engine::Time::deltaTime();
    live->Move(direcion * engine::Time::deltaTime() * force);
    co_await engine::Wait::NextFrame();
  } while (elapsed < 0.1f);
}

}  // namespace game
