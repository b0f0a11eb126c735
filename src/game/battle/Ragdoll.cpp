/*
 * Turns a model's bone bodies from animated to physical. Both Active overloads go through Loosen,
 * then switch the rib colliders on and push: one throws every rib from an explosion point, the
 * other shoves a single body. Only the explosion overload raises OnActive and can detach the model
 * from its parent.
 */
#include "game/battle/Ragdoll.h"

#include "engine/GameObject.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {
void SetRibCollider(engine::Rigidbody* rib, bool enabled) {
  if (auto* c = rib->gameObject()->GetComponent<engine::Collider>()) c->SetEnabled(enabled);
}
}  // namespace

void Ragdoll::OnCreate() {
  animator = GetComponent<engine::AnimationPlayer>();
  if (!disableColliderAtStart) return;
  // Bone colliders stay off until either Active overload enables them again.
  for (auto& h : ribs)
    if (engine::Rigidbody* rib = h.Get()) SetRibCollider(rib, false);
}

// Must run before any force is applied, because a kinematic body ignores forces.
void Ragdoll::Loosen() {
  active = true;
  for (auto& h : ribs)
    if (engine::Rigidbody* rib = h.Get()) rib->SetIsKinematic(false);
  if (engine::AnimationPlayer* a = animator.Get()) a->SetEnabled(false);
}

void Ragdoll::Active(const engine::Vec3& explosionPosition, float force, float upModiffer, float /*radius*/) {
  OnActive.Raise();
  if (setNullParent) transform()->SetParent(nullptr, true);
  Loosen();
  for (auto& h : ribs) {
    engine::Rigidbody* rib = h.Get();
    if (!rib) continue;
    SetRibCollider(rib, true);
    rib->AddExplosionForce(force, explosionPosition, 5, upModiffer, engine::ForceMode::Impulse);
  }
}

void Ragdoll::Active(const engine::Vec3& force) {
  Loosen();
  for (auto& h : ribs)
    if (engine::Rigidbody* rib = h.Get()) SetRibCollider(rib, true);
  engine::Rigidbody* target = hips.Get();
  // With no live hips and no live first rib the body goes limp without a push.
  if (!target && !ribs.empty()) target = ribs.front().Get();
  if (target) target->AddForce(force, engine::ForceMode::Impulse);
}

}  // namespace game
