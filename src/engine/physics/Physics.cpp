/*
 * Forwards the static physics calls to the one PhysicsWorld and keeps no state here, so gravity
 * and layer settings last until that world is reset.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Looked up at the time of the call, not of the hit, so a Rigidbody enabled since then counts;
// null on a miss or for a static collider.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return PhysicsWorld::Get().Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers, hit);
}

int Physics::OverlapSphere(const Vec3& center, float radius, Collider** buffer, int capacity, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
  // A full buffer ends the search, so the colliders left out are those made later, not those
  // farthest away.
  return PhysicsWorld::Get().OverlapSphere(center, radius, buffer, capacity, layerMask, triggers);
}

void Physics::SetLayerCollision(int layerA, int layerB, bool collide) {
  PhysicsWorld::Get().SetLayerCollision(layerA, layerB, collide);
}
bool Physics::GetLayerCollision(int layerA, int layerB) { return PhysicsWorld::Get().GetLayerCollision(layerA, layerB); }

Vec3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vec3& g) { PhysicsWorld::Get().SetGravity(g); }

int Physics::BodyCount() { return PhysicsWorld::Get().BodyCount(); }

}  // namespace engine
