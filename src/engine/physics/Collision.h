#pragma once
// What OnCollisionEnter receives: the other side of a new solid contact.
#include "engine/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's rigidbody; null for a static one
  Vec3 point{0, 0, 0};             // deepest contact point, world space
  Vec3 normal{0, 0, 0};            // from the other collider towards this one
  Vec3 relativeVelocity{0, 0, 0};  // the other's velocity minus this one's, just before the step

  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace engine
