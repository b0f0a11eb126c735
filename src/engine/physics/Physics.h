#pragma once
// Queries and settings of the physics world. Layers are GameObject::layer() (0 to 31); a mask has bit
// 1 << layer set for each layer it takes. Queries see colliders where their transforms are now.
#include "engine/Math.h"
#include "engine/render/Camera.h"

#include <cstdint>
#include <limits>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;

  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr uint32_t AllLayers = 0xffffffffu;
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Nearest collider along the ray within maxDistance (10 km at most) on the masked layers. The direction
  // need not be normalised; a zero direction hits nothing, nor does a ray that starts inside a shape.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  // Colliders touching the sphere on the masked layers, written to buffer in a fixed order (the order
  // their bodies were made; a collider whose settings changed counts as made then); returns how many (at
  // most capacity). Allocates nothing.
  static int OverlapSphere(const Vec3& center, float radius, Collider** buffer, int capacity,
                           uint32_t layerMask = AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

  // Whether objects on these two layers touch (both directions). Everything touches by default.
  static void SetLayerCollision(int layerA, int layerB, bool collide);
  static bool GetLayerCollision(int layerA, int layerB);

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);

  // Bodies in the world now (one per live collider, plus rigidbodies without one).
  static int BodyCount();
};

}  // namespace engine
