/*
 * Static front for the navigation mesh: each call forwards to the single NavigationSystem, which
 * holds the mesh, the settings and the bake counter. No state lives here, so all callers see the
 * same mesh.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavigationSystem.h"

namespace engine {

bool NavMesh::Bake() { return NavigationSystem::Get().Bake(); }
void NavMesh::Clear() { NavigationSystem::Get().Clear(); }
bool NavMesh::BakeOnSceneLoad() { return NavigationSystem::Get().bakeOnSceneLoad; }
void NavMesh::SetBakeOnSceneLoad(bool bake) { NavigationSystem::Get().bakeOnSceneLoad = bake; }
const NavMeshSettings& NavMesh::Settings() { return NavigationSystem::Get().settings; }

void NavMesh::SetSettings(const NavMeshSettings& settings) {
  NavigationSystem& s = NavigationSystem::Get();
  s.settings = settings;
  // The mark comes after the copy, so a bake that answers it reads the new settings. Writing the
  // field alone would leave the existing mesh unmarked.
  s.MarkDirty();
}

bool NavMesh::HasMesh() { return NavigationSystem::Get().HasMesh(); }
int NavMesh::PolygonCount() { return NavigationSystem::Get().PolygonCount(); }
int NavMesh::BakeCount() { return NavigationSystem::Get().bakeCount; }

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& out) {
  return NavigationSystem::Get().SamplePosition(point, maxDistance, out);
}
bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& out) {
  return NavigationSystem::Get().Raycast(from, to, out);
}

}  // namespace engine
