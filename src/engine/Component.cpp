/*
 * Connects a component to its object, the World and the RoutineScheduler. Routines start with the
 * component as owner, which is how StopAllRoutines finds them.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace engine {

Behaviour::Behaviour() { isBehaviour_ = true; }

const std::string& Component::name() const {
  // The name is returned by reference, so a component without an object needs a string that
  // outlives the call.
  static const std::string none;
  return gameObject_ ? gameObject_->name() : none;
}

RectTransform* Component::rectTransform() const { return gameObject_ ? gameObject_->rectTransform() : nullptr; }

void Component::SetEnabledInternal(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before World is told, so its handler already sees the new value.
  enabled_ = enabled;
  if (gameObject_) World::Get().OnComponentEnabledChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return RoutineScheduler::Get().Start(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { RoutineScheduler::Get().Stop(handle); }
void Component::StopAllRoutines() { RoutineScheduler::Get().StopAllOwnedBy(this); }

}  // namespace engine
