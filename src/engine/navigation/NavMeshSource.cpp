/*
 * Keeps shapes registered with the navigation system while enabled and marks the mesh stale on
 * changes; baking waits until the system next needs the mesh.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/GameObject.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

NavMeshSource* NavMeshSource::AddGround(GameObject* object, Shape shape, const Vec3& size, const Vec3& center) {
  auto* s = object->AddComponent<NavMeshSource>();
  s->shape = shape;
  s->role = Role::Ground;
  s->size = size;
  s->center = center;
  // Comes last because the fields are filled only after the component is attached.
  s->MarkChanged();
  return s;
}

NavMeshSource* NavMeshSource::AddObstacle(GameObject* object, const Vec3& size, const Vec3& center) {
  auto* s = object->AddComponent<NavMeshSource>();
  s->shape = Shape::Box;
  s->role = Role::Obstacle;
  s->size = size;
  s->center = center;
  s->MarkChanged();
  return s;
}

void NavMeshSource::MarkChanged() {
  // A source that isn't live can skip this: enabling it marks the mesh dirty through AddSource.
  if (IsLive()) NavigationSystem::Get().MarkDirty();
}

void NavMeshSource::OnEnable() { NavigationSystem::Get().AddSource(this); }
void NavMeshSource::OnDisable() { NavigationSystem::Get().RemoveSource(this); }

}  // namespace engine
