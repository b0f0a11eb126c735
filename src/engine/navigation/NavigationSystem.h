#pragma once
// Internal to navigation: owns the baked mesh, its query object and the crowd, keeps the live sources and
// agents, and runs the crowd right after the frame's updates. Game code uses NavMesh, NavMeshSource and
// NavMeshAgent instead.
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/navigation/NavMesh.h"

#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgent;

namespace engine {

class NavMeshAgent;
class NavMeshSource;

class NavigationSystem final : public EngineSystem {
 public:
  static NavigationSystem& Get();

  void AddSource(NavMeshSource* source);
  void RemoveSource(NavMeshSource* source);
  void MarkDirty() { dirty_ = true; }

  void AddAgent(NavMeshAgent* agent);
  void RemoveAgent(NavMeshAgent* agent);

  bool Bake();
  void Clear();
  // Bakes when the sources changed (or the scene did) and baking on load is on.
  void EnsureMesh();

  bool bakeOnSceneLoad = true;
  NavMeshSettings settings;
  int bakeCount = 0;
  bool HasMesh() const { return mesh_ != nullptr; }
  int PolygonCount() const { return polygons_; }

  bool SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& out);
  bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& out);

  // Agent operations behind NavMeshAgent's methods.
  bool SetDestination(NavMeshAgent& agent, const Vec3& target);
  void ResetPath(NavMeshAgent& agent);
  void ApplyStopped(NavMeshAgent& agent);
  bool IsOnMesh(const NavMeshAgent& agent) const;
  float RemainingDistance(const NavMeshAgent& agent) const;
  void SetVelocity(NavMeshAgent& agent, const Vec3& velocity);
  Vec3 Position(const NavMeshAgent& agent) const;
  void Move(NavMeshAgent& agent, const Vec3& offset);
  bool Warp(NavMeshAgent& agent, const Vec3& position);

  void OnAfterUpdate() override;
  void OnReset() override;

 private:
  NavigationSystem();
  const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
  dtCrowdAgent* EditableAgent(const NavMeshAgent& agent);
  // Builds the crowd on the current mesh, big enough for every agent, and places them all.
  void RebuildCrowd();
  // Adds the agent to the crowd at `position` (snapped to the mesh) and renews its move request.
  void Place(NavMeshAgent& agent, const Vec3& position);
  void RequestTarget(NavMeshAgent& agent);
  void Brake(NavMeshAgent& agent);
  void SyncParams(NavMeshAgent& agent);
  // Re-places an agent whose transform code moved since the crowd last wrote it.
  void FollowMovedTransform(NavMeshAgent& agent);
  void WriteTransform(NavMeshAgent& agent, float delta);
  // Whether a neighbour of the last search may come close within the avoidance horizon, or a wall is near.
  bool NeedsAvoidance(const dtCrowdAgent& ag) const;
  // Whether another agent of the last neighbour search overlaps `ag` now.
  bool Overlaps(const dtCrowdAgent& ag) const;
  // Lets a braked, standing agent rest (left out of the crowd's simulation) and wakes one that must move.
  void UpdateResting(NavMeshAgent& agent);
  // Wakes the resting neighbours that `ag`, which walked, now overlaps.
  void WakeOverlapped(const dtCrowdAgent& ag);
  void DropMesh();

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  dtCrowdAgent* crowdAgents_ = nullptr;  // the crowd's agent slots, in index order
  float avoidHorizon_ = 0;               // the velocity sampling's time horizon
  int capacity_ = 0;
  int polygons_ = 0;
  float crowdRadius_ = 0;
  Vec3 placeExtents_{0, 0, 0};  // half extents of the search that places an agent on the mesh
  bool dirty_ = false;
  int bakedScene_ = -1;
  std::vector<Handle<NavMeshSource>> sources_;
  std::vector<Handle<NavMeshAgent>> agents_;
  std::vector<Vec3> scratchPositions_;
};

}  // namespace engine
