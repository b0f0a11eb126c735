#include "engine/navigation/NavigationSystem.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshSource.h"

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace engine {
namespace {
// The crowd walks every slot in a few places each update, so it starts small and doubles.
constexpr int kInitialCapacity = 32;
constexpr int kQueryNodes = 2048;
constexpr float kArriveDistance = 0.05f;
// Code moved the transform when it is this far (squared) from where the crowd last put it.
constexpr float kMovedByCodeSq = 1e-6f;
// How far around a destination the mesh is searched for the point to head for.
constexpr float kDestinationHalfExtents[3] = {10.0f, 4.0f, 10.0f};
// Searched first: a point on or by the mesh is found among a few polygons instead of a quarter field's.
constexpr float kNearDestinationHalfExtents[3] = {1.0f, 4.0f, 1.0f};
constexpr float kRayHalfExtents[3] = {2.0f, 4.0f, 2.0f};
constexpr int kRayPathMax = 128;
// The crowd simulates only walking agents; the others still count as its agents' neighbours. An agent
// that stands braked with nothing overlapping it is put in this state, so the crowd leaves it out (its
// neighbour search, steering, collisions and surface move) until it has to move again.
constexpr unsigned char kResting = DT_CROWDAGENT_STATE_OFFMESH;
// Velocity sampling runs only while a neighbour could pass closer than this many times the two radii
// within the sampling's time horizon (or a wall is near): otherwise it would pick the wanted velocity.
constexpr float kAvoidMargin = 1.5f;
// How far around itself an agent looks for others to steer clear of, in its radii.
constexpr float kQueryRangeRadii = 12.0f;

Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Registering while the program starts keeps a first agent made mid-frame from reordering the systems.
const bool registeredAtStart = (Engine::RegisterSystem(&NavigationSystem::Get()), true);

// The mesh point nearest `target` within the destination search box; ref 0 when there is none.
void NearestDestination(const dtNavMeshQuery& query, const dtQueryFilter& filter, const Vec3& target, dtPolyRef& ref,
                        float* nearest) {
  ref = 0;
  // Anything outside the small box is more than 1 away, so a point found within 1 is the nearest of all.
  query.findNearestPoly(&target.x, kNearDestinationHalfExtents, &filter, &ref, nearest);
  if (ref && dtVdistSqr(nearest, &target.x) <= 1.0f) return;
  ref = 0;
  query.findNearestPoly(&target.x, kDestinationHalfExtents, &filter, &ref, nearest);
}

void AddBox(nav::BakeGeometry& g, const Mat4& m, const Vec3& center, const Vec3& half, bool ground) {
  Vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    Vec3 local = center + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
    c[i] = Vec3(m * Vec4(local, 1.0f));
  }
  // Faces wound so that their normals point outwards (Recast treats counter-clockwise seen from above,
  // in its y-up frame, as facing up). Corner bits: 1 = +x, 2 = +y, 4 = +z.
  static constexpr int kFaces[6][4] = {
      {2, 6, 7, 3},  // top (+y)
      {0, 1, 5, 4},  // bottom
      {1, 3, 7, 5},  // +x
      {0, 4, 6, 2},  // -x
      {4, 5, 7, 6},  // +z
      {0, 2, 3, 1},  // -z
  };
  for (const auto& f : kFaces) {
    g.AddTriangle(c[f[0]], c[f[1]], c[f[2]], ground);
    g.AddTriangle(c[f[0]], c[f[2]], c[f[3]], ground);
  }
}

void AddPlane(nav::BakeGeometry& g, const Mat4& m, const Vec3& center, const Vec3& half) {
  Vec3 c[4];
  for (int i = 0; i < 4; ++i) {
    Vec3 local = center + Vec3((i & 1) ? half.x : -half.x, 0.0f, (i & 2) ? half.z : -half.z);
    c[i] = Vec3(m * Vec4(local, 1.0f));
  }
  g.AddTriangle(c[0], c[2], c[3], true);
  g.AddTriangle(c[0], c[3], c[1], true);
}

// Recast marks a triangle walkable when its normal points up, so make every ground triangle's winding
// agree with the transform: a mirrored or flipped object would otherwise turn its top face down.
void FixWinding(nav::BakeGeometry& g, size_t firstTriangle, const Mat4& m) {
  if (glm::determinant(Mat4(m)) >= 0) return;
  for (size_t t = firstTriangle; t < g.ground.size(); ++t) std::swap(g.tris[t * 3 + 1], g.tris[t * 3 + 2]);
}
}  // namespace

NavigationSystem& NavigationSystem::Get() {
  // Never destroyed: registered with the engine for the whole run.
  static NavigationSystem* system = new NavigationSystem();
  return *system;
}

NavigationSystem::NavigationSystem() {
  agents_.reserve(kInitialCapacity);
  scratchPositions_.reserve(kInitialCapacity);
}

// ---- sources ----

void NavigationSystem::AddSource(NavMeshSource* source) {
  (void)registeredAtStart;
  sources_.emplace_back(source);
  dirty_ = true;
}

void NavigationSystem::RemoveSource(NavMeshSource* source) {
  const Handle<NavMeshSource> h(source);
  std::erase_if(sources_, [&](const Handle<NavMeshSource>& s) { return s == h || s.IsMissing(); });
  dirty_ = true;
}

// ---- baking ----

void NavigationSystem::EnsureMesh() {
  if (!bakeOnSceneLoad) return;
  if (dirty_ || (bakedScene_ != World::Get().activeSceneId() && !sources_.empty())) Bake();
}

bool NavigationSystem::Bake() {
  dirty_ = false;
  bakedScene_ = World::Get().activeSceneId();
  ++bakeCount;

  nav::BakeGeometry geometry;
  for (const Handle<NavMeshSource>& h : sources_) {
    NavMeshSource* s = h.Get();
    if (!s || !s->IsLive()) continue;
    const Mat4& m = s->transform()->localToWorldMatrix();
    const bool plane = s->shape == NavMeshSource::Shape::Plane;
    const bool ground = s->role == NavMeshSource::Role::Ground;
    const bool sizeOk = Finite(s->size) && Finite(s->center) && s->size.x > 0 && s->size.z > 0 &&
                        (plane || s->size.y > 0);
    bool matrixOk = true;
    for (int c = 0; c < 4; ++c) matrixOk = matrixOk && Finite(Vec3(m[c])) && std::isfinite(m[c][3]);
    if (!sizeOk || !matrixOk) {
      if (!sizeOk) {
        Log::Errorf("NavMeshSource on '{}': the size must be finite and positive (size {}, {}, {}); left out of the bake",
                    s->name(), s->size.x, s->size.y, s->size.z);
      } else {
        Log::Errorf("NavMeshSource on '{}': its transform is not finite; left out of the bake", s->name());
      }
      continue;
    }
    if (plane && !ground) {
      Log::Errorf("NavMeshSource on '{}': an obstacle must be a box; left out of the bake", s->name());
      continue;
    }
    const size_t first = geometry.ground.size();
    if (plane) {
      AddPlane(geometry, m, s->center, s->size * 0.5f);
    } else {
      AddBox(geometry, m, s->center, s->size * 0.5f, ground);
    }
    FixWinding(geometry, first, m);
  }

  if (std::find(geometry.ground.begin(), geometry.ground.end(), 1) == geometry.ground.end()) {
    DropMesh();
    return false;
  }

  nav::BakedTile tile;
  std::string error;
  if (!nav::BakeTile(geometry, settings, tile, error)) {
    Log::Errorf("Navigation bake failed: {}; {}", error, mesh_ ? "the previous mesh stays" : "there is no mesh");
    return false;
  }
  if (tile.cellSize > settings.cellSize * 1.001f)
    Log::Warningf("Navigation bake: the field is large, cells widened from {} to {}", settings.cellSize,
                  tile.cellSize);

  dtNavMesh* mesh = dtAllocNavMesh();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  if (!mesh || !query || dtStatusFailed(mesh->init(tile.data, tile.size, DT_TILE_FREE_DATA))) {
    if (!mesh || !query) dtFree(tile.data);
    dtFreeNavMesh(mesh);  // frees the tile data once init took it
    dtFreeNavMeshQuery(query);
    Log::Errorf("Navigation bake failed: the mesh data was rejected; {}",
                mesh_ ? "the previous mesh stays" : "there is no mesh");
    return false;
  }
  if (dtStatusFailed(query->init(mesh, kQueryNodes))) {
    dtFreeNavMesh(mesh);
    dtFreeNavMeshQuery(query);
    Log::Errorf("Navigation bake failed: out of memory for queries; {}",
                mesh_ ? "the previous mesh stays" : "there is no mesh");
    return false;
  }

  // Remember where each agent is before the old crowd goes.
  scratchPositions_.clear();
  for (const Handle<NavMeshAgent>& h : agents_) {
    NavMeshAgent* a = h.Get();
    scratchPositions_.push_back(a ? Position(*a) : Vec3(0));
  }
  if (crowd_) {
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
  }
  for (const Handle<NavMeshAgent>& h : agents_)
    if (NavMeshAgent* a = h.Get()) a->crowdIndex_ = -1;
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
  mesh_ = mesh;
  query_ = query;
  polygons_ = tile.polygons;
  RebuildCrowd();
  return true;
}

void NavigationSystem::DropMesh() {
  for (size_t i = 0; i < agents_.size(); ++i)
    if (NavMeshAgent* a = agents_[i].Get()) a->crowdIndex_ = -1;
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
  crowd_ = nullptr;
  crowdAgents_ = nullptr;
  query_ = nullptr;
  mesh_ = nullptr;
  polygons_ = 0;
  capacity_ = 0;
}

void NavigationSystem::Clear() {
  DropMesh();
  dirty_ = false;
  bakedScene_ = World::Get().activeSceneId();
}

void NavigationSystem::RebuildCrowd() {
  if (!mesh_) return;
  // Positions first: the agents' crowd slots are about to be reused.
  if (scratchPositions_.size() != agents_.size()) {
    scratchPositions_.clear();
    for (const Handle<NavMeshAgent>& h : agents_) {
      NavMeshAgent* a = h.Get();
      scratchPositions_.push_back(a ? Position(*a) : Vec3(0));
    }
  }
  capacity_ = std::max(capacity_, kInitialCapacity);
  while (capacity_ < static_cast<int>(agents_.size())) capacity_ *= 2;
  crowdRadius_ = settings.agentRadius;
  for (const Handle<NavMeshAgent>& h : agents_)
    if (NavMeshAgent* a = h.Get()) crowdRadius_ = std::max(crowdRadius_, a->radius);
  crowdRadius_ = std::max(crowdRadius_, 0.1f);
  // The crowd's neighbour grid has cells three times the radius it is given, and each agent searches a
  // square twice its query range across. Handing it a third of the query range makes a cell as wide as
  // that range, so a search covers 3 x 3 cells instead of 9 x 9. The same figure would widen the crowd's
  // own search when placing agents, so Place keeps that reach at the real radius.
  placeExtents_ = Vec3(crowdRadius_ * 2.0f, crowdRadius_ * 1.5f, crowdRadius_ * 2.0f);
  if (!crowd_) crowd_ = dtAllocCrowd();
  if (!crowd_ || !crowd_->init(capacity_, crowdRadius_ * kQueryRangeRadii / 3.0f, mesh_)) {
    Log::Error("Navigation: out of memory for the crowd; agents stay off the mesh");
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    for (const Handle<NavMeshAgent>& h : agents_)
      if (NavMeshAgent* a = h.Get()) a->crowdIndex_ = -1;
    scratchPositions_.clear();
    return;
  }
  // Medium-quality velocity sampling: a fifth of the default's cost, and steering that still looks calm.
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
  crowdAgents_ = crowd_->getEditableAgent(0);
  avoidHorizon_ = avoidance.horizTime;
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent* a = agents_[i].Get();
    if (!a) continue;
    a->crowdIndex_ = -1;
    Place(*a, scratchPositions_[i]);
  }
  scratchPositions_.clear();
}

// ---- agents ----

void NavigationSystem::AddAgent(NavMeshAgent* agent) {
  (void)registeredAtStart;
  agents_.emplace_back(agent);
  agent->crowdIndex_ = -1;
  agent->moving_ = false;
  if (!crowd_) return;
  if (static_cast<int>(agents_.size()) > capacity_) {
    RebuildCrowd();
  } else {
    Place(*agent, agent->transform()->position());
  }
}

void NavigationSystem::RemoveAgent(NavMeshAgent* agent) {
  if (crowd_ && agent->crowdIndex_ >= 0) crowd_->removeAgent(agent->crowdIndex_);
  agent->crowdIndex_ = -1;
  agent->moving_ = false;
  agent->wrote_ = false;
  const Handle<NavMeshAgent> h(agent);
  for (size_t i = 0; i < agents_.size(); ++i) {
    if (agents_[i] == h || agents_[i].IsMissing()) {
      agents_[i] = agents_.back();
      agents_.pop_back();
      --i;
    }
  }
}

namespace {
unsigned char UpdateFlags(const NavMeshAgent& a, bool avoid) {
  unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  if (a.obstacleAvoidance && avoid) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  return flags;
}

// The crowd's copy of the agent's settings that the game may change while it walks.
struct WalkParams {
  float radius, height, maxAcceleration, maxSpeed;
};
WalkParams WalkParamsOf(const NavMeshAgent& a) {
  return {std::max(a.radius, 0.01f), std::max(a.height, 0.01f), std::max(a.acceleration, 0.0f), std::max(a.speed, 0.0f)};
}

void FillParams(const NavMeshAgent& a, dtCrowdAgentParams& p, bool avoid = true) {
  p = dtCrowdAgentParams{};
  const WalkParams walk = WalkParamsOf(a);
  p.radius = walk.radius;
  p.height = walk.height;
  p.maxAcceleration = walk.maxAcceleration;
  p.maxSpeed = walk.maxSpeed;
  p.collisionQueryRange = p.radius * kQueryRangeRadii;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = UpdateFlags(a, avoid);
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
}
}  // namespace

void NavigationSystem::Place(NavMeshAgent& agent, const Vec3& position) {
  if (!crowd_) return;
  if (agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
  dtCrowdAgentParams params;
  FillParams(agent, params);
  agent.crowdIndex_ = crowd_->addAgent(&position.x, &params);
  if (agent.crowdIndex_ < 0) return;  // cannot happen: the crowd is sized for every agent
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  agent.crowdAgent_ = ag;
  if (ag->state != DT_CROWDAGENT_STATE_INVALID) {
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(&position.x, &placeExtents_.x, crowd_->getFilter(0), &ref, nearest);
    if (!ref) {
      // Found only through the crowd's wider placement search: too far from the mesh.
      ag->corridor.reset(0, &position.x);
      ag->boundary.reset();
      dtVcopy(ag->npos, &position.x);
      ag->state = DT_CROWDAGENT_STATE_INVALID;
    }
  }
  if (ag->state == DT_CROWDAGENT_STATE_INVALID && !agent.warnedOffMesh_) {
    agent.warnedOffMesh_ = true;
    Log::Warningf("NavMeshAgent on '{}' is not near the navigation mesh (at {}, {}, {})", agent.name(), position.x,
                  position.y, position.z);
  }
  agent.written_ = agent.transform()->position();
  agent.wrote_ = true;
  agent.simulated_ = false;
  if (agent.moving_ && !agent.stopped_) {
    RequestTarget(agent);
  } else {
    Brake(agent);
  }
}

void NavigationSystem::RequestTarget(NavMeshAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ < 0) return;
  dtPolyRef ref = 0;
  float nearest[3];
  NearestDestination(*query_, *crowd_->getFilter(0), agent.destination_, ref, nearest);
  if (ref) crowd_->requestMoveTarget(agent.crowdIndex_, ref, nearest);
}

void NavigationSystem::Brake(NavMeshAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ < 0) return;
  const float zero[3] = {0, 0, 0};
  crowd_->requestMoveVelocity(agent.crowdIndex_, zero);
}

const dtCrowdAgent* NavigationSystem::CrowdAgent(const NavMeshAgent& agent) const {
  if (!crowd_ || agent.crowdIndex_ < 0) return nullptr;
  return agent.crowdAgent_;
}

dtCrowdAgent* NavigationSystem::EditableAgent(const NavMeshAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ < 0) return nullptr;
  return agent.crowdAgent_;
}

bool NavigationSystem::IsOnMesh(const NavMeshAgent& agent) const {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  return ag && ag->active && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, const Vec3& target) {
  if (!agent.IsLive() || !Finite(target)) return false;
  EnsureMesh();
  if (!IsOnMesh(agent)) {
    if (!agent.warnedOffMesh_) {
      agent.warnedOffMesh_ = true;
      Log::Warningf("NavMeshAgent on '{}': SetDestination needs an agent placed on the navigation mesh",
                    agent.name());
    }
    return false;
  }
  dtPolyRef ref = 0;
  float nearest[3];
  NearestDestination(*query_, *crowd_->getFilter(0), target, ref, nearest);
  if (!ref) return false;
  agent.destination_ = ToVec(nearest);
  agent.moving_ = true;
  if (!agent.stopped_) crowd_->requestMoveTarget(agent.crowdIndex_, ref, nearest);
  return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
  agent.moving_ = false;
  Brake(agent);
}

void NavigationSystem::ApplyStopped(NavMeshAgent& agent) {
  if (agent.stopped_ || !agent.moving_) {
    Brake(agent);
  } else {
    RequestTarget(agent);
  }
}

namespace {
// The remaining distance along the agent's next corners. With kStopAtLimit the sum stops as soon as it
// reaches `limit` (it only grows), for callers that only ask whether it is below that.
template <bool kStopAtLimit>
float PathLength(const dtCrowdAgent* ag, const NavMeshAgent& agent, float limit = 0) {
  const Vec3 from = ag ? ToVec(ag->npos) : agent.transform()->position();
  if (!ag || !agent.hasPath() || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
    return glm::length(agent.destination() - from);
  float total = 0;
  Vec3 p = from;
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 c = ToVec(&ag->cornerVerts[i * 3]);
    total += glm::length(c - p);
    if (kStopAtLimit && total >= limit) return total;
    p = c;
  }
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) total += glm::length(agent.destination() - p);
  return total;
}
}  // namespace

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
  return PathLength<false>(CrowdAgent(agent), agent);
}

void NavigationSystem::SetVelocity(NavMeshAgent& agent, const Vec3& velocity) {
  dtCrowdAgent* ag = EditableAgent(agent);
  if (!ag || !Finite(velocity)) return;
  dtVcopy(ag->vel, &velocity.x);
  dtVcopy(ag->nvel, &velocity.x);
  dtVcopy(ag->dvel, &velocity.x);
}

Vec3 NavigationSystem::Position(const NavMeshAgent& agent) const {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  // The transform leads when it was moved by code since the crowd last wrote it.
  if (!ag || (agent.updatePosition && agent.wrote_ &&
              glm::dot(agent.transform()->position() - agent.written_, agent.transform()->position() - agent.written_) >
                  kMovedByCodeSq))
    return agent.transform()->position();
  return ToVec(ag->npos);
}

void NavigationSystem::Move(NavMeshAgent& agent, const Vec3& offset) {
  if (!agent.IsLive() || !Finite(offset)) return;
  EnsureMesh();
  FollowMovedTransform(agent);  // a push after a teleport starts from the new place
  dtCrowdAgent* ag = EditableAgent(agent);
  if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) return;
  const Vec3 target = ToVec(ag->npos) + offset;
  ag->corridor.movePosition(&target.x, query_, crowd_->getFilter(0));
  dtVcopy(ag->npos, ag->corridor.getPos());
  ag->boundary.reset();
  // It may now overlap someone: walk an update before resting again.
  if (ag->state == kResting) ag->state = DT_CROWDAGENT_STATE_WALKING;
  agent.simulated_ = false;
  if (agent.updatePosition) {
    agent.transform()->SetPosition(ToVec(ag->npos));
    agent.written_ = ToVec(ag->npos);
    agent.wrote_ = true;
  }
}

bool NavigationSystem::Warp(NavMeshAgent& agent, const Vec3& position) {
  if (!agent.IsLive() || !Finite(position)) return false;
  EnsureMesh();
  if (!crowd_) return false;
  Place(agent, position);
  const dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag) return false;
  if (agent.updatePosition) {
    agent.transform()->SetPosition(ToVec(ag->npos));
    agent.written_ = ToVec(ag->npos);
    agent.wrote_ = true;
  }
  return ag->state != DT_CROWDAGENT_STATE_INVALID;
}

void NavigationSystem::FollowMovedTransform(NavMeshAgent& agent) {
  if (!agent.updatePosition || !agent.wrote_) return;
  const Vec3 p = agent.transform()->position();
  const Vec3 d = p - agent.written_;
  if (glm::dot(d, d) > kMovedByCodeSq) Warp(agent, p);
}

bool NavigationSystem::NeedsAvoidance(const dtCrowdAgent& ag) const {
  if (ag.boundary.getSegmentCount() > 0) return true;
  const float horizon = avoidHorizon_;
  for (int j = 0; j < ag.nneis; ++j) {
    const dtCrowdAgent* nei = &crowdAgents_[ag.neis[j].idx];
    const float reach = (ag.params.radius + nei->params.radius) * kAvoidMargin;
    const float dx = nei->npos[0] - ag.npos[0], dz = nei->npos[2] - ag.npos[2];
    // Both as they move and as they mean to move.
    for (int k = 0; k < 2; ++k) {
      const float* va = k == 0 ? ag.vel : ag.dvel;
      const float* vb = k == 0 ? nei->vel : nei->dvel;
      const float vx = vb[0] - va[0], vz = vb[2] - va[2];
      const float vv = vx * vx + vz * vz;
      const float t = vv > 1e-6f ? std::clamp(-(dx * vx + dz * vz) / vv, 0.0f, horizon) : 0.0f;
      const float cx = dx + vx * t, cz = dz + vz * t;
      if (cx * cx + cz * cz < reach * reach) return true;
    }
  }
  return false;
}

void NavigationSystem::SyncParams(NavMeshAgent& agent) {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  // Avoidance keeps the agent's whole body off the mesh's edges, but the mesh is already shrunk by the
  // radius: near its goal an agent goes straight, or a destination by an edge would never be reached.
  const float nearLimit = agent.radius * 2;
  const bool nearGoal = agent.moving_ && PathLength<true>(ag, agent, nearLimit) < nearLimit;
  // Only a walker heading somewhere needs the check; the others keep sampling as they were.
  const bool heading = agent.moving_ && !agent.stopped_ && ag->state == DT_CROWDAGENT_STATE_WALKING;
  const bool avoid = !nearGoal && (!heading || !agent.obstacleAvoidance || NeedsAvoidance(*ag));
  // The fields that can change are compared as FillParams sets them; the whole set is made only
  // for a change.
  const dtCrowdAgentParams& q = ag->params;
  const WalkParams walk = WalkParamsOf(agent);
  if (walk.radius != q.radius || walk.height != q.height || walk.maxAcceleration != q.maxAcceleration ||
      walk.maxSpeed != q.maxSpeed || UpdateFlags(agent, avoid) != q.updateFlags) {
    dtCrowdAgentParams p;
    FillParams(agent, p, avoid);
    if (p.radius != q.radius) {
      // A wider agent may overlap others now: walk an update before resting again.
      dtCrowdAgent* editable = agent.crowdAgent_;
      if (editable->state == kResting) editable->state = DT_CROWDAGENT_STATE_WALKING;
      agent.simulated_ = false;
    }
    crowd_->updateAgentParameters(agent.crowdIndex_, &p);
  }
}

void NavigationSystem::WriteTransform(NavMeshAgent& agent, float delta) {
  const dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag) return;
  Transform* t = agent.transform();
  if (agent.updatePosition) {
    const Vec3 p = ToVec(ag->npos);
    // A standing agent leaves its transform alone: a write marks the whole hierarchy and its body moved.
    if (t->position() != p) t->SetPosition(p);
    agent.written_ = p;
    agent.wrote_ = true;
  }
  if (agent.updateRotation && agent.angularSpeed > 0) {
    const float vx = ag->vel[0], vz = ag->vel[2];
    if (vx * vx + vz * vz < 1e-4f) return;
    const Quat rot = t->rotation();
    const Vec3 f = rot * math::Forward;
    const float current = std::atan2(f.x, f.z) * math::Rad2Deg;
    const float wanted = std::atan2(vx, vz) * math::Rad2Deg;
    float turn = std::remainder(wanted - current, 360.0f);
    const float maxTurn = agent.angularSpeed * delta;
    turn = std::clamp(turn, -maxTurn, maxTurn);
    if (turn != 0) t->SetRotation(glm::normalize(math::AngleAxis(turn, math::Up) * rot));
  }
}

bool NavigationSystem::Overlaps(const dtCrowdAgent& ag) const {
  for (int j = 0; j < ag.nneis; ++j) {
    const dtCrowdAgent* nei = &crowdAgents_[ag.neis[j].idx];
    const float r = ag.params.radius + nei->params.radius;
    if (dtVdist2DSqr(ag.npos, nei->npos) < r * r) return true;
  }
  return false;
}

void NavigationSystem::UpdateResting(NavMeshAgent& agent) {
  dtCrowdAgent* ag = EditableAgent(agent);
  if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) return;
  const bool braked = (!agent.moving_ || agent.stopped_) && ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY &&
                      dtVlenSqr(ag->targetPos) == 0 && dtVlenSqr(ag->vel) == 0;
  if (!braked) {
    ag->state = DT_CROWDAGENT_STATE_WALKING;
  } else if (ag->state == DT_CROWDAGENT_STATE_WALKING && agent.simulated_ && !Overlaps(*ag)) {
    // Its neighbours are those of the last update, which it walked in: fresh enough to rest on.
    ag->state = kResting;
  }
  agent.simulated_ = ag->state == DT_CROWDAGENT_STATE_WALKING;
}

void NavigationSystem::WakeOverlapped(const dtCrowdAgent& ag) {
  // A walker pressing into a resting agent wakes it, so that the two push apart as before.
  for (int j = 0; j < ag.nneis; ++j) {
    dtCrowdAgent* nei = &crowdAgents_[ag.neis[j].idx];
    if (nei->state != kResting) continue;
    const float r = ag.params.radius + nei->params.radius;
    if (dtVdist2DSqr(ag.npos, nei->npos) < r * r) nei->state = DT_CROWDAGENT_STATE_WALKING;
  }
}

void NavigationSystem::OnAfterUpdate() {
  EnsureMesh();
  if (!crowd_ || agents_.empty()) return;
  for (const Handle<NavMeshAgent>& h : agents_) {
    NavMeshAgent* a = h.Get();
    if (!a || a->crowdIndex_ < 0) continue;
    SyncParams(*a);
    FollowMovedTransform(*a);
    UpdateResting(*a);
  }
  const float delta = Time::deltaTime();
  if (delta <= 0) return;
  crowd_->update(delta, nullptr);
  for (const Handle<NavMeshAgent>& h : agents_) {
    NavMeshAgent* a = h.Get();
    if (!a || a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = a->crowdAgent_;
    if (a->simulated_) WakeOverlapped(*ag);
    if (a->moving_ && !a->stopped_) {
      if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        a->moving_ = false;
        Brake(*a);
      } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                 (ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))) {
        if (RemainingDistance(*a) <= std::max(a->stoppingDistance, kArriveDistance)) {
          a->moving_ = false;
          Brake(*a);
        }
      }
    }
    WriteTransform(*a, delta);
  }
}

// ---- queries ----

bool NavigationSystem::SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& out) {
  out = NavMeshHit{};
  EnsureMesh();
  if (!query_ || !Finite(point) || !(maxDistance >= 0)) return false;
  const float d = std::min(maxDistance, 1e6f);
  const float ext[3] = {d, d, d};
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(&point.x, ext, &filter, &ref, nearest)) || !ref) return false;
  const Vec3 p = ToVec(nearest);
  const float dist = glm::length(p - point);
  if (dist > maxDistance) return false;
  out.position = p;
  out.normal = math::Up;
  out.distance = dist;
  out.hit = true;
  return true;
}

bool NavigationSystem::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& out) {
  out = NavMeshHit{};
  EnsureMesh();
  out.position = from;
  out.hit = true;
  if (!query_ || !Finite(from) || !Finite(to)) return true;
  dtQueryFilter filter;
  dtPolyRef start = 0;
  float startPos[3];
  if (dtStatusFailed(query_->findNearestPoly(&from.x, kRayHalfExtents, &filter, &start, startPos)) || !start)
    return true;
  float t = 0;
  float normal[3] = {0, 0, 0};
  dtPolyRef path[kRayPathMax];
  int count = 0;
  query_->raycast(start, startPos, &to.x, &filter, &t, normal, path, &count, kRayPathMax);
  const Vec3 s = ToVec(startPos);
  if (t == FLT_MAX) {
    out.position = to;
    if (count > 0) {
      float h = 0;
      if (dtStatusSucceed(query_->getPolyHeight(path[count - 1], &to.x, &h))) out.position.y = h;
    }
    out.distance = glm::length(to - s);
    out.hit = false;
    return false;
  }
  out.position = s + (to - s) * t;
  out.normal = ToVec(normal);
  out.distance = glm::length(out.position - s);
  return true;
}

void NavigationSystem::OnReset() {
  DropMesh();
  for (const Handle<NavMeshAgent>& h : agents_)
    if (NavMeshAgent* a = h.Get()) a->crowdIndex_ = -1;
  agents_.clear();
  sources_.clear();
  scratchPositions_.clear();
  settings = NavMeshSettings{};
  bakeOnSceneLoad = true;
  bakeCount = 0;
  dirty_ = false;
  bakedScene_ = -1;
}

}  // namespace engine
