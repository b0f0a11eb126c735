/*
 * Forwards an agent's requests to the NavigationSystem, which joins it to the crowd on enable and
 * takes it out on disable. The agent itself holds only its flags, its destination and its link to
 * a crowd slot.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/navigation/NavigationSystem.h"

#include "DetourCrowd.h"

namespace engine {

bool NavMeshAgent::SetDestination(const Vec3& target) { return NavigationSystem::Get().SetDestination(*this, target); }
void NavMeshAgent::ResetPath() { NavigationSystem::Get().ResetPath(*this); }

void NavMeshAgent::SetStopped(bool stopped) {
  if (stopped_ == stopped) return;
  // ApplyStopped is given nothing but the agent, so the new flag has to be stored before the call.
  stopped_ = stopped;
  NavigationSystem::Get().ApplyStopped(*this);
}

bool NavMeshAgent::isOnNavMesh() const { return NavigationSystem::Get().IsOnMesh(*this); }
float NavMeshAgent::remainingDistance() const { return NavigationSystem::Get().RemainingDistance(*this); }
// Asked for by every unit's movement code each tick: read straight from the crowd's slot.
Vec3 NavMeshAgent::velocity() const {
  // The slot pointer may be read only while the index is set; outside the crowd the velocity is
  // zero.
  if (crowdIndex_ < 0) return Vec3(0);
  return {crowdAgent_->vel[0], crowdAgent_->vel[1], crowdAgent_->vel[2]};
}
void NavMeshAgent::SetVelocity(const Vec3& v) { NavigationSystem::Get().SetVelocity(*this, v); }
Vec3 NavMeshAgent::nextPosition() const { return NavigationSystem::Get().Position(*this); }
void NavMeshAgent::Move(const Vec3& offset) { NavigationSystem::Get().Move(*this, offset); }
bool NavMeshAgent::Warp(const Vec3& position) { return NavigationSystem::Get().Warp(*this, position); }

void NavMeshAgent::OnEnable() { NavigationSystem::Get().AddAgent(this); }
void NavMeshAgent::OnDisable() { NavigationSystem::Get().RemoveAgent(this); }

}  // namespace engine
