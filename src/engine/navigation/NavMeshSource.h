#pragma once
// Marks geometry for the navigation bake: walkable ground (a box, or a flat rectangle in the object's
// local XZ plane) or an obstacle box that cuts a hole in the mesh. Shapes are in the object's local space,
// placed in the world by its transform (rotation and scale included) at bake time.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class NavMeshSource : public Behaviour {
 public:
  enum class Shape { Box, Plane };
  enum class Role { Ground, Obstacle };

  Shape shape = Shape::Box;
  Role role = Role::Ground;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};  // a plane uses x and z

  static NavMeshSource* AddGround(GameObject* object, Shape shape, const Vec3& size, const Vec3& center = {0, 0, 0});
  static NavMeshSource* AddObstacle(GameObject* object, const Vec3& size, const Vec3& center = {0, 0, 0});

  // Changing the shape of a live source after it was added: marks the mesh for a new bake.
  void MarkChanged();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
