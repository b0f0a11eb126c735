#pragma once
// The ragdoll switch of a unit model: its bone bodies go limp and are pushed, the animation stops.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <vector>

namespace engine {
class Rigidbody;
class AnimationPlayer;
}  // namespace engine

namespace game {

class Ragdoll : public engine::Behaviour {
 public:
  engine::Event<> OnActive;
  std::vector<engine::Handle<engine::Rigidbody>> ribs;
  // The hips bone: the body Active(force) pushes (the first rib when unset).
  engine::Handle<engine::Rigidbody> hips;
  bool disableColliderAtStart = true;
  bool setNullParent = true;
  engine::Handle<engine::AnimationPlayer> animator;
  bool active = false;

  void Active(const engine::Vec3& explosionPosition, float force, float upModiffer, float radius);
  void Active(const engine::Vec3& force);

  void OnCreate() override;

 private:
  void Loosen();
};

}  // namespace game
