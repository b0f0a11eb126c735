#include "engine/physics/PhysicsWorld.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

#include <LinearMath/btQuickprof.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace physics_detail {

enum class Motion { Static, Kinematic, Dynamic };

// One simulated object: a live collider's shape, or a Rigidbody that has no live collider (it moves but
// touches nothing). The component pointers stay valid while the body exists: a component removes its
// object's bodies in OnDisable, which runs before it can be freed.
struct Body {
  GameObject* object = nullptr;
  Collider* collider = nullptr;
  // The live Rigidbody this body moves with: the object's own, or the nearest one above it.
  Rigidbody* rigidbody = nullptr;
  bool main = false;               // carries the Rigidbody's motion
  Motion motion = Motion::Static;
  bool trigger = false;
  int layer = 0;
  uint64_t serial = 0;  // the collider's serial, the key of its contact pairs
  ShapeGeometry geometry;
  float boundRadius = 0;     // a sphere about the centre that holds the whole shape
  Vec3 offset{0, 0, 0};      // pivot to shape centre, in the object's axes, scaled
  Vec3 center{0, 0, 0};      // current world pose of the shape
  Quat rotation{1, 0, 0, 0};
  Vec3 writtenCenter{0, 0, 0};  // pose last taken from or given to the transform
  Quat writtenRotation{1, 0, 0, 0};
  uint32_t version = 0;  // transform version last synced
  Transform* parent = nullptr;  // the parent when made: a new parent may mean a new rigidbody
  bool moved = false;    // a MovePosition/MoveRotation was applied in this step
  // Kinematic bodies and dynamic triggers rest while they stand still: the step then skips them.
  bool posed = false;    // given a new pose since the last step
  bool resting = false;
  uint8_t stillSteps = 0;
  Vec3 velocityBefore{0, 0, 0};
  size_t index = 0;  // in the world's lists
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> bt;
};

}  // namespace physics_detail

using physics_detail::Body;
using physics_detail::Motion;

namespace {

constexpr float kFriction = 0.6f;
constexpr float kMaxRayLength = 10000.0f;
constexpr int kContactPool = 64;
// A pair starts touching at this distance (metres, negative is overlap) and stays touching up to the
// second, so a resting contact does not flicker between enter and exit.
constexpr float kEnterDistance = 0.001f;
constexpr float kStayDistance = 0.01f;
constexpr float kMinSize = 1e-4f;

// Bullet times every phase of its step for its own profiler, reading the clock a dozen times a step;
// nothing reads those timings here.
void NoProfileZone(const char*) {}
void NoProfileZoneEnd() {}

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat ToGlm(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

int LayerOf(const GameObject* g) {
  int l = g->layer();
  return (l >= 0 && l < 32) ? l : 0;
}
bool ValidLayer(int l) { return l >= 0 && l < 32; }

Rigidbody* LiveRigidbody(const GameObject* g) {
  for (const auto& c : g->components())
    if (auto* rb = ComponentCast<Rigidbody>(c.get()); rb && rb->IsLive()) return rb;
  return nullptr;
}

Body* BodyOf(const btCollisionObject* o) { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

// Which pairs are worth the narrow phase: never two colliders of one object or a shapeless body, nor two parts of one rigidbody; a trigger pair needs a rigidbody on one side; a solid pair needs a
// dynamic body on one side.
bool WantsContacts(const Body& a, const Body& b) {
  if (a.object == b.object || !a.collider || !b.collider) return false;
  if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
  if (a.trigger || b.trigger) return a.rigidbody || b.rigidbody;
  return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
}

struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    const Body* a = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Body* b = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    return WantsContacts(*a, *b);
  }
};

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!b || !b->collider) return false;
    if (!(layerMask & (1u << LayerOf(b->object)))) return false;
    return hitTriggers || !b->trigger;
  }
  uint32_t layerMask;
  bool hitTriggers;
};

// What queries read first, packed together so that a query over many bodies stays in the cache.
struct Proxy {
  Transform* transform;
  uint32_t version;
  float boundRadius;
  Vec3 center;
  Body* body;
};

struct Pair {
  uint64_t keyA = 0, keyB = 0;  // collider serials, keyA < keyB
  Handle<Collider> a, b;
  bool trigger = false;
  bool matched = false;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};  // from b towards a
  Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
};
bool BothLive(const Pair& p) {
  Collider* a = p.a.Get();
  Collider* b = p.b.Get();
  return a && b && a->IsLive() && b->IsLive();
}
bool KeyLess(const Pair& x, const Pair& y) { return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB; }
bool SameKey(const Pair& x, const Pair& y) { return x.keyA == y.keyA && x.keyB == y.keyB; }

struct WriteItem {
  int depth;
  size_t index;
  bool operator<(const WriteItem& o) const { return depth != o.depth ? depth < o.depth : index < o.index; }
};

int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
  return d;
}

// Calls `hook` on every live component of `object` while the object (and `other`, when given) are
// still there and live.
template <typename F>
void ForEachLive(GameObject* object, const Handle<Collider>* other, F&& hook) {
  Handle<GameObject> self(object);
  for (size_t i = 0;; ++i) {
    GameObject* g = self.Get();
    if (!g || i >= g->components().size()) return;
    if (other && (other->IsMissing() || !(*other)->IsLive())) return;
    Component* c = g->components()[i].get();
    if (c->IsLive()) hook(c);
  }
}

}  // namespace

struct PhysicsWorld::Impl {
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  PairFilter filter;

  std::vector<std::unique_ptr<Body>> bodies;  // in the order they were made
  std::vector<Proxy> proxies;                 // one per body, same order
  std::vector<SpringJoint*> joints;
  std::vector<Pair> pairs;      // touching after the last step, sorted by key
  std::vector<Pair> nextPairs;  // scratch for the step being finished
  std::vector<WriteItem> writes;
  std::vector<GameObject*> reparented;
  uint32_t matrix[32];
  // Sphere overlaps look only at the grid cells they touch: a uniform grid over x and z, rebuilt when
  // a body moved, came or went. Bodies too big for a cell (planes, long walls) are always looked at.
  struct OverlapGrid {
    static constexpr uint32_t kBuckets = 4096;
    static constexpr uint32_t kNone = 0xffffffffu;
    float cell = 4.0f;
    float maxSmallRadius = 0;
    uint64_t builtFor = ~0ull;
    std::vector<uint32_t> heads, next, large, candidates, seen;
    std::vector<uint32_t> filled;  // buckets with a head, emptied again before the next build
    uint32_t seenStamp = 0;
  } grid;
  uint64_t proxyVersion = 0;      // bumped whenever a proxy's centre or the list changes
  uint64_t syncedTransforms = ~0ull;
  Vec3 gravity{0, -9.81f, 0};

  Impl() { ResetSettings(); }
  ~Impl() { DropWorld(); }

  void ResetSettings() {
    std::fill(std::begin(matrix), std::end(matrix), 0xffffffffu);
    gravity = {0, -9.81f, 0};
  }

  void EnsureWorld() {
    if (world) return;
    btSetCustomEnterProfileZoneFunc(NoProfileZone);
    btSetCustomLeaveProfileZoneFunc(NoProfileZoneEnd);
    // Bullet's default pools hold 4,096 contacts and 4,096 pair algorithms, megabytes written through
    // when the world is made: most of a small battle's set-up. A battle of six a side overlaps about
    // eight pairs at once; past the pools Bullet takes more from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPool;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPool;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // Static bodies get their bounds refreshed by us when their transforms move.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(gravity));
    pairs.reserve(256);
    nextPairs.reserve(256);
    writes.reserve(256);
    reparented.reserve(16);
  }

  void DropWorld() {
    for (auto& b : bodies)
      if (world) world->removeRigidBody(b->bt.get());
    bodies.clear();
    proxies.clear();
    ++proxyVersion;
    joints.clear();
    pairs.clear();
    nextPairs.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
  }

  int Group(const Body& b) const { return static_cast<int>(1u << b.layer); }
  int Mask(const Body& b) const { return b.collider ? static_cast<int>(matrix[b.layer]) : 0; }

  void Readd(Body& b) {
    world->removeRigidBody(b.bt.get());
    world->addRigidBody(b.bt.get(), Group(b), Mask(b));
  }

  static std::unique_ptr<btCollisionShape> MakeShape(const ShapeGeometry& g) {
    switch (g.kind) {
      case ShapeKind::Box:
        return std::make_unique<btBoxShape>(ToBt(glm::max(g.halfExtents, Vec3(kMinSize))));
      case ShapeKind::Sphere:
        return std::make_unique<btSphereShape>(std::max(g.radius, kMinSize));
      case ShapeKind::Capsule: {
        float r = std::max(g.radius, kMinSize), h = 2 * g.halfSegment;
        if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
      }
      case ShapeKind::Plane:
        return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
      case ShapeKind::None:
        break;
    }
    return std::make_unique<btEmptyShape>();
  }

  static float BoundRadius(const ShapeGeometry& g) {
    switch (g.kind) {
      case ShapeKind::Box: return glm::length(g.halfExtents);
      case ShapeKind::Sphere: return g.radius;
      case ShapeKind::Capsule: return g.radius + g.halfSegment;
      case ShapeKind::Plane: return Physics::Infinity;
      case ShapeKind::None: break;
    }
    return 0;
  }

  Body* CreateBody(GameObject* g, Collider* c, Rigidbody* rb, bool main) {
    auto owned = std::make_unique<Body>();
    Body& b = *owned;
    Transform* t = g->transform();
    Vec3 scale = t->lossyScale();
    b.object = g;
    b.collider = c;
    b.rigidbody = rb;
    b.main = main;
    b.motion = !rb ? Motion::Static : (main && !rb->isKinematic() ? Motion::Dynamic : Motion::Kinematic);
    b.layer = LayerOf(g);
    if (c) {
      b.geometry = c->Geometry(scale);
      b.offset = c->center() * scale;
      b.trigger = c->isTrigger();
      b.serial = c->serial();
    }
    b.boundRadius = BoundRadius(b.geometry);
    b.shape = MakeShape(b.geometry);
    b.rotation = t->rotation();
    b.center = t->position() + b.rotation * b.offset;
    b.writtenCenter = b.center;
    b.writtenRotation = b.rotation;
    b.version = t->version();
    b.parent = t->parent();

    float mass = 0;
    btVector3 inertia(0, 0, 0);
    if (b.motion == Motion::Dynamic) {
      mass = std::max(rb->mass(), kMinSize);
      if (b.geometry.kind == ShapeKind::None)
        inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a solid ball of radius 0.5
      else
        b.shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
    info.m_startWorldTransform = btTransform(ToBt(b.rotation), ToBt(b.center));
    info.m_friction = kFriction;
    info.m_restitution = 0;
    if (b.motion == Motion::Dynamic) {
      // Our drag takes away that share of the speed per second for small values, as exp(-drag) does.
      info.m_linearDamping = 1.0f - std::exp(-std::max(rb->drag(), 0.0f));
      info.m_angularDamping = 1.0f - std::exp(-std::max(rb->angularDrag(), 0.0f));
    }
    b.bt = std::make_unique<btRigidBody>(info);
    btRigidBody* body = b.bt.get();
    body->setUserPointer(&b);
    int flags = body->getCollisionFlags();
    if (b.motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    // Nothing sleeps: contacts and results then never depend on when a body fell asleep.
    if (b.motion != Motion::Static) body->setActivationState(DISABLE_DEACTIVATION);
    if (b.motion == Motion::Dynamic) {
      RigidbodyConstraints k = rb->constraints();
      auto free = [&](RigidbodyConstraints f) { return Any(k & f) ? 0.0f : 1.0f; };
      body->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                      free(RigidbodyConstraints::FreezePositionY),
                                      free(RigidbodyConstraints::FreezePositionZ)));
      body->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                       free(RigidbodyConstraints::FreezeRotationY),
                                       free(RigidbodyConstraints::FreezeRotationZ)));
      if (!rb->useGravity()) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    world->addRigidBody(body, Group(b), Mask(b));
    b.index = bodies.size();
    bodies.push_back(std::move(owned));
    proxies.push_back({t, b.version, b.boundRadius, b.center, &b});
    ++proxyVersion;
    return &b;
  }

  void RemoveBody(Body* b) {
    if (!b) return;
    world->removeRigidBody(b->bt.get());
    size_t at = b->index;
    bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(at));
    proxies.erase(proxies.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < bodies.size(); ++i) bodies[i]->index = i;
    ++proxyVersion;
  }

  void Mirror(const Body& b) {
    Proxy& p = proxies[b.index];
    p.version = b.version;
    p.center = b.center;
    ++proxyVersion;
  }

  // `stepping`: called just before a step, which refreshes the bounds of every awake body itself.
  void SetPose(Body& b, const Vec3& pivot, const Quat& rot, bool stepping = false) {
    b.rotation = rot;
    b.center = pivot + rot * b.offset;
    b.writtenCenter = b.center;
    b.writtenRotation = b.rotation;
    btTransform x(ToBt(rot), ToBt(b.center));
    b.bt->setWorldTransform(x);
    // A kinematic body keeps its previous pose for interpolation: the step derives its velocity from it.
    if (b.motion != Motion::Kinematic) b.bt->setInterpolationWorldTransform(x);
    b.posed = true;
    if (b.resting) Wake(b);
    if (!stepping || !b.bt->isActive()) world->updateSingleAabb(b.bt.get());
    Mirror(b);
  }

  void WakeIfResting(Body& b) {
    b.stillSteps = 0;
    if (b.resting) Wake(b);
  }

  void Wake(Body& b) {
    b.resting = false;
    b.stillSteps = 0;
    b.bt->forceActivationState(DISABLE_DEACTIVATION);
  }

  // A dynamic trigger is never pushed by contacts: with no velocity, gravity or force it stays exactly
  // where it is (a spent projectile parked out of the field), so it can rest like a still kinematic body.
  static bool StillTrigger(const Body& b) {
    const btRigidBody& r = *b.bt;
    return b.main && b.trigger && r.getLinearVelocity().isZero() && r.getAngularVelocity().isZero() &&
           r.getGravity().isZero() && r.getTotalForce().isZero() && r.getTotalTorque().isZero();
  }

  // Before a step. A kinematic body still for one whole step already has zero velocity and its
  // interpolation pose equal to its pose; from the next step on it rests until it is posed again.
  // A still dynamic trigger rests the same way until it is posed, pushed or given a velocity.
  void UpdateRest(Body& b) {
    if (b.motion == Motion::Static) return;
    const bool dynamic = b.motion == Motion::Dynamic;
    if (b.posed || (dynamic && !b.resting && !StillTrigger(b))) {
      b.posed = false;
      b.stillSteps = 0;
      return;
    }
    if (b.resting) {
      // Bullet wakes a dynamic body a moving one touches: it then steps as it did before resting.
      if (dynamic && b.bt->getActivationState() != ISLAND_SLEEPING) Wake(b);
      return;
    }
    if (++b.stillSteps < 2) return;
    b.resting = true;
    b.bt->forceActivationState(ISLAND_SLEEPING);
  }

  // Transforms (and requested moves) to bodies before a step.
  void SyncForStep() {
    for (auto& owned : bodies) {
      Body& b = *owned;
      Transform* t = b.object->transform();
      if (t->parent() != b.parent && (reparented.empty() || reparented.back() != b.object))
        reparented.push_back(b.object);
      int layer = LayerOf(b.object);
      if (layer != b.layer) {
        b.layer = layer;
        Readd(b);
      }
      Rigidbody* rb = b.main ? b.rigidbody : nullptr;
      bool move = rb && (rb->hasMove_ || rb->hasMoveRotation_);
      if (move) {
        Vec3 pivot = rb->hasMove_ ? rb->movePosition_ : b.center - b.rotation * b.offset;
        Quat rot = rb->hasMoveRotation_ ? rb->moveRotation_ : b.rotation;
        rb->hasMove_ = rb->hasMoveRotation_ = false;
        SetPose(b, pivot, rot, true);
        b.moved = true;
      } else if (t->version() != b.version) {
        b.version = t->version();
        SetPose(b, t->position(), t->rotation(), true);
      }
      UpdateRest(b);
      b.velocityBefore = ToGlm(b.bt->getLinearVelocity());
    }
  }

  // Before a query: bodies whose transforms moved since they were last looked at. When no transform
  // anywhere changed since the last look, there is nothing to do.
  void SyncMoved() {
    if (syncedTransforms == Transform::AnyChange()) return;
    syncedTransforms = Transform::AnyChange();
    for (const Proxy& p : proxies) {
      if (p.transform->version() == p.version) continue;
      Body& b = *p.body;
      b.version = p.transform->version();
      SetPose(b, p.transform->position(), p.transform->rotation());
    }
  }

  static uint32_t Bucket(int ix, int iz) {
    uint32_t h = static_cast<uint32_t>(ix) * 73856093u ^ static_cast<uint32_t>(iz) * 19349663u;
    return h % OverlapGrid::kBuckets;
  }
  int CellOf(float v) const { return static_cast<int>(std::floor(v / grid.cell)); }

  void BuildGrid() {
    if (grid.builtFor == proxyVersion) return;
    grid.builtFor = proxyVersion;
    // Only the buckets filled last time are emptied: wiping all of them costs more than the build.
    if (grid.heads.empty()) grid.heads.assign(OverlapGrid::kBuckets, OverlapGrid::kNone);
    for (uint32_t b : grid.filled) grid.heads[b] = OverlapGrid::kNone;
    grid.filled.clear();
    // Room to spare, so bodies added one by one do not cost an allocation each.
    if (grid.next.capacity() < proxies.size()) grid.next.reserve(proxies.size() * 2);
    if (grid.filled.capacity() < proxies.size()) grid.filled.reserve(proxies.size() * 2);
    grid.next.assign(proxies.size(), OverlapGrid::kNone);
    grid.large.clear();
    grid.maxSmallRadius = 0;
    for (uint32_t i = 0; i < proxies.size(); ++i) {
      const Proxy& p = proxies[i];
      if (!(p.boundRadius <= grid.cell) || !std::isfinite(p.center.x) || !std::isfinite(p.center.z)) {
        grid.large.push_back(i);
        continue;
      }
      grid.maxSmallRadius = std::max(grid.maxSmallRadius, p.boundRadius);
      uint32_t b = Bucket(CellOf(p.center.x), CellOf(p.center.z));
      if (grid.heads[b] == OverlapGrid::kNone) grid.filled.push_back(b);
      grid.next[i] = grid.heads[b];
      grid.heads[b] = i;
    }
    if (grid.seen.size() < proxies.size()) {
      if (grid.seen.capacity() < proxies.size()) grid.seen.reserve(proxies.size() * 2);
      grid.seen.resize(proxies.size(), 0);
    }
  }

  // Indices of the bodies a sphere may touch, ascending (the order a full scan would give).
  const std::vector<uint32_t>& Candidates(const Vec3& center, float radius) {
    BuildGrid();
    grid.candidates.clear();
    float reach = radius + grid.maxSmallRadius;
    int x0 = CellOf(center.x - reach), x1 = CellOf(center.x + reach);
    int z0 = CellOf(center.z - reach), z1 = CellOf(center.z + reach);
    int64_t cells = (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1);
    if (cells > static_cast<int64_t>(OverlapGrid::kBuckets) || cells <= 0) {
      for (uint32_t i = 0; i < proxies.size(); ++i) grid.candidates.push_back(i);
      return grid.candidates;
    }
    if (++grid.seenStamp == 0) {
      std::fill(grid.seen.begin(), grid.seen.end(), 0);
      grid.seenStamp = 1;
    }
    for (int ix = x0; ix <= x1; ++ix)
      for (int iz = z0; iz <= z1; ++iz)
        for (uint32_t i = grid.heads[Bucket(ix, iz)]; i != OverlapGrid::kNone; i = grid.next[i]) {
          if (grid.seen[i] == grid.seenStamp) continue;
          grid.seen[i] = grid.seenStamp;
          grid.candidates.push_back(i);
        }
    for (uint32_t i : grid.large) grid.candidates.push_back(i);
    std::sort(grid.candidates.begin(), grid.candidates.end());
    return grid.candidates;
  }

  // Bodies that moved in the step to their transforms, parents before children so that a child's
  // world pose is set after its parent has moved.
  void WriteBack() {
    writes.clear();
    for (size_t i = 0; i < bodies.size(); ++i) {
      Body& b = *bodies[i];
      if (!b.main || (b.motion != Motion::Dynamic && !b.moved)) continue;
      const btTransform& x = b.bt->getWorldTransform();
      b.center = ToGlm(x.getOrigin());
      b.rotation = glm::normalize(ToGlm(x.getRotation()));
      if (proxies[i].center != b.center) ++proxyVersion;
      proxies[i].center = b.center;
      if (b.center == b.writtenCenter && b.rotation == b.writtenRotation && !b.moved) continue;
      writes.push_back({Depth(b.object->transform()), i});
    }
    std::sort(writes.begin(), writes.end());
    for (const WriteItem& w : writes) {
      Body& b = *bodies[w.index];
      b.object->transform()->SetPositionAndRotation(b.center - b.rotation * b.offset, b.rotation);
      b.writtenCenter = b.center;
      b.writtenRotation = b.rotation;
      b.moved = false;
    }
    for (const WriteItem& w : writes) {
      Body& b = *bodies[w.index];
      b.version = b.object->transform()->version();
      Mirror(b);
    }
  }

  bool WasTouching(const Pair& p) const {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), p, KeyLess);
    return it != pairs.end() && SameKey(*it, p);
  }

  void FindContacts() {
    nextPairs.clear();
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      int points = m->getNumContacts();
      if (points == 0) continue;
      Body* b0 = BodyOf(m->getBody0());
      Body* b1 = BodyOf(m->getBody1());
      if (!b0 || !b1 || !WantsContacts(*b0, *b1)) continue;
      int best = 0;
      for (int k = 1; k < points; ++k)
        if (m->getContactPoint(k).getDistance() < m->getContactPoint(best).getDistance()) best = k;
      const btManifoldPoint& cp = m->getContactPoint(best);
      Pair p;
      bool flip = b1->serial < b0->serial;
      Body* a = flip ? b1 : b0;
      Body* b = flip ? b0 : b1;
      p.keyA = a->serial;
      p.keyB = b->serial;
      float limit = WasTouching(p) ? kStayDistance : kEnterDistance;
      if (cp.getDistance() > limit) continue;
      p.a = a->collider;
      p.b = b->collider;
      p.trigger = a->trigger || b->trigger;
      p.point = (ToGlm(cp.getPositionWorldOnA()) + ToGlm(cp.getPositionWorldOnB())) * 0.5f;
      // Bullet's normal points from body 1 towards body 0.
      Vec3 normal = ToGlm(cp.m_normalWorldOnB);
      p.normal = flip ? -normal : normal;
      p.velocityA = a->velocityBefore;
      p.velocityB = b->velocityBefore;
      nextPairs.push_back(p);
    }
    std::sort(nextPairs.begin(), nextPairs.end(), KeyLess);
    nextPairs.erase(std::unique(nextPairs.begin(), nextPairs.end(), SameKey), nextPairs.end());
    // Mark what the two sorted lists share.
    size_t i = 0, j = 0;
    while (i < pairs.size() && j < nextPairs.size()) {
      if (SameKey(pairs[i], nextPairs[j])) {
        pairs[i++].matched = true;
        nextPairs[j++].matched = true;
      } else if (KeyLess(pairs[i], nextPairs[j])) {
        ++i;
      } else {
        ++j;
      }
    }
    pairs.swap(nextPairs);  // pairs: now touching; nextPairs: touching before
  }

  // Hooks of the pairs that began and ended in this step. Hooks may destroy anything, so every
  // participant is looked up again through its handle before each call.
  void RaiseContacts() {
    for (Pair& p : pairs) {
      if (p.matched) {
        p.matched = false;
        continue;
      }
      Collider* a = p.a.Get();
      Collider* b = p.b.Get();
      if (!a || !b || !a->IsLive() || !b->IsLive()) continue;
      if (p.trigger) {
        ForEachLive(a->gameObject(), &p.b, [&](Component* c) { c->OnTriggerEnter(p.b.Get()); });
        if (!BothLive(p)) continue;
        ForEachLive(p.b->gameObject(), &p.a, [&](Component* c) { c->OnTriggerEnter(p.a.Get()); });
      } else {
        Collision hitA{b, b->attachedRigidbody(), p.point, p.normal, p.velocityB - p.velocityA};
        ForEachLive(a->gameObject(), &p.b, [&](Component* c) { c->OnCollisionEnter(hitA); });
        if (!BothLive(p)) continue;
        a = p.a.Get();
        Collision hitB{a, a->attachedRigidbody(), p.point, -p.normal, p.velocityA - p.velocityB};
        ForEachLive(p.b->gameObject(), &p.a, [&](Component* c) { c->OnCollisionEnter(hitB); });
      }
    }
    for (const Pair& p : nextPairs) {
      if (p.matched || !p.trigger) continue;
      // A pair whose collider went away (disabled, destroyed) ends without an exit.
      if (!BothLive(p)) continue;
      ForEachLive(p.a->gameObject(), &p.b, [&](Component* c) { c->OnTriggerExit(p.b.Get()); });
      if (!BothLive(p)) continue;
      ForEachLive(p.b->gameObject(), &p.a, [&](Component* c) { c->OnTriggerExit(p.a.Get()); });
    }
    nextPairs.clear();
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

namespace {
// Registered while the program starts, so the first body made during a frame never reorders the
// engine's systems mid-iteration.
const bool registeredAtStart = (PhysicsWorld::Ensure(), true);
}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld world;
  return world;
}

void PhysicsWorld::Ensure() {
  (void)registeredAtStart;
  Engine::RegisterSystem(&Get());
}

void PhysicsWorld::Refresh(GameObject* g) {
  if (!g) return;
  Impl& s = *impl_;
  s.EnsureWorld();
  const auto& comps = g->components();
  // Keep the motion of a dynamic body across the rebuild; a kinematic one starts again at rest.
  for (size_t i = 0; i < comps.size(); ++i) {
    if (auto* rb = ComponentCast<Rigidbody>(comps[i].get()); rb && rb->body_) {
      Body* b = rb->body_;
      if (b->motion == Motion::Dynamic) {
        rb->velocity_ = ToGlm(b->bt->getLinearVelocity());
        rb->angularVelocity_ = ToGlm(b->bt->getAngularVelocity());
      } else {
        rb->velocity_ = rb->angularVelocity_ = Vec3(0);
      }
      if (!b->collider) s.RemoveBody(b);
      rb->body_ = nullptr;
    }
  }
  for (size_t i = 0; i < comps.size(); ++i) {
    if (auto* c = ComponentCast<Collider>(comps[i].get()); c && c->body_) {
      s.RemoveBody(c->body_);
      c->body_ = nullptr;
    }
  }
  Rigidbody* rb = LiveRigidbody(g);
  // Colliders below a rigidbody move with it, as parts of it.
  Rigidbody* owner = rb;
  for (Transform* p = g->transform()->parent(); p && !owner; p = p->parent()) owner = LiveRigidbody(p->gameObject());
  Body* main = nullptr;
  for (size_t i = 0; i < comps.size(); ++i) {
    auto* c = ComponentCast<Collider>(comps[i].get());
    if (!c || !c->IsLive()) continue;
    bool isPlane = ComponentCast<PlaneCollider>(c) != nullptr;
    if (isPlane && rb && !rb->isKinematic())
      Log::Warningf("Physics: the plane collider of \"{}\" cannot move; it stays where its transform puts it",
                    g->name());
    bool isMain = rb && !main && !isPlane;
    c->body_ = s.CreateBody(g, c, owner, isMain);
    if (isMain) main = c->body_;
  }
  if (rb) {
    if (!main) main = s.CreateBody(g, nullptr, rb, true);
    rb->body_ = main;
    if (main->motion == Motion::Dynamic) {
      main->bt->setLinearVelocity(ToBt(rb->velocity_));
      main->bt->setAngularVelocity(ToBt(rb->angularVelocity_));
    }
  }
}

void PhysicsWorld::RefreshTree(GameObject* g) {
  if (!g) return;
  Refresh(g);
  for (Transform* child : g->transform()->children()) {
    GameObject* c = child->gameObject();
    if (!c->IsDestroyed()) RefreshTree(c);
  }
}

void PhysicsWorld::AddJoint(SpringJoint* joint) {
  auto& v = impl_->joints;
  if (std::find(v.begin(), v.end(), joint) == v.end()) v.push_back(joint);
}

void PhysicsWorld::RemoveJoint(SpringJoint* joint) { std::erase(impl_->joints, joint); }

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers, RaycastHit& hit) {
  hit = RaycastHit{};
  Impl& s = *impl_;
  if (!s.world || s.bodies.empty()) return false;
  float len = glm::length(direction);
  if (!(len > 0) || !std::isfinite(len) || !(maxDistance > 0)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
  s.SyncMoved();
  float reach = std::min(maxDistance, kMaxRayLength);
  Vec3 dir = direction / len;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayCallback cb(from, to, layerMask, triggers == QueryTriggerInteraction::Collide);
  s.world->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const Body* b = BodyOf(cb.m_collisionObject);
  if (!b || !b->collider) return false;
  hit.collider = b->collider;
  hit.point = ToGlm(cb.m_hitPointWorld);
  Vec3 n = ToGlm(cb.m_hitNormalWorld);
  hit.normal = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0);
  hit.distance = cb.m_closestHitFraction * reach;
  return true;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, Collider** buffer, int capacity,
                                uint32_t layerMask, QueryTriggerInteraction triggers) {
  if (!buffer || capacity <= 0) {
    if (!buffer && capacity > 0) Log::Error("Physics.OverlapSphere: no buffer to write the colliders to");
    return 0;
  }
  if (!(radius >= 0) || !std::isfinite(radius)) return 0;
  Impl& s = *impl_;
  if (!s.world) return 0;
  s.SyncMoved();
  bool hitTriggers = triggers == QueryTriggerInteraction::Collide;
  float r2 = radius * radius;
  int count = 0;
  for (uint32_t index : s.Candidates(center, radius)) {
    const Proxy& proxy = s.proxies[index];
    float reach = radius + proxy.boundRadius;
    Vec3 toBody = proxy.center - center;
    if (glm::dot(toBody, toBody) > reach * reach) continue;
    const Body& b = *proxy.body;
    if (!b.collider || (b.trigger && !hitTriggers)) continue;
    if (!(layerMask & (1u << LayerOf(b.object)))) continue;
    Vec3 p = shape::ClosestPoint(b.geometry, b.center, b.rotation, center);
    Vec3 d = p - center;
    if (glm::dot(d, d) > r2) continue;
    buffer[count++] = b.collider;
    if (count == capacity) break;
  }
  return count;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Errorf("Physics.SetLayerCollision: layers must be 0 to 31 (got {} and {})", a, b);
    return;
  }
  Impl& s = *impl_;
  auto set = [&](int x, int y) {
    if (collide)
      s.matrix[x] |= 1u << y;
    else
      s.matrix[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  // Pairs already found were filtered with the old matrix: put every body in again.
  if (s.world)
    for (auto& body : s.bodies) s.Readd(*body);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (impl_->matrix[a] >> b) & 1u;
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->gravity = g;
  if (!impl_->world) return;
  // Bullet hands the new gravity only to awake bodies.
  for (auto& b : impl_->bodies)
    if (b->motion == Motion::Dynamic) impl_->WakeIfResting(*b);
  impl_->world->setGravity(ToBt(g));
}

int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }

Vec3 PhysicsWorld::Velocity(const Rigidbody& rb) const {
  return rb.body_ ? ToGlm(rb.body_->bt->getLinearVelocity()) : rb.velocity_;
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, const Vec3& v) {
  if (!rb.body_) {
    rb.velocity_ = v;
  } else if (rb.body_->motion == Motion::Dynamic) {
    impl_->WakeIfResting(*rb.body_);
    rb.body_->bt->setLinearVelocity(ToBt(v));
  }
}

Vec3 PhysicsWorld::AngularVelocity(const Rigidbody& rb) const {
  return rb.body_ ? ToGlm(rb.body_->bt->getAngularVelocity()) : rb.angularVelocity_;
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rb, const Vec3& w) {
  if (!rb.body_) {
    rb.angularVelocity_ = w;
  } else if (rb.body_->motion == Motion::Dynamic) {
    impl_->WakeIfResting(*rb.body_);
    rb.body_->bt->setAngularVelocity(ToBt(w));
  }
}

bool PhysicsWorld::Pose(const Rigidbody& rb, Vec3& center, Quat& rotation) const {
  if (!rb.body_) return false;
  const btTransform& x = rb.body_->bt->getWorldTransform();
  center = ToGlm(x.getOrigin());
  rotation = glm::normalize(ToGlm(x.getRotation()));
  return true;
}

Vec3 PhysicsWorld::CenterOffset(const Rigidbody& rb) const {
  if (!rb.body_) return Vec3(0);
  Vec3 c;
  Quat r;
  Pose(rb, c, r);
  return r * rb.body_->offset;
}

void PhysicsWorld::Push(Rigidbody& rb, const Vec3& force, const Vec3* atPoint, bool instant) {
  if (!IsDynamic(rb)) return;
  impl_->WakeIfResting(*rb.body_);
  btRigidBody* body = rb.body_->bt.get();
  if (atPoint) {
    btVector3 rel = ToBt(*atPoint) - body->getWorldTransform().getOrigin();
    if (instant)
      body->applyImpulse(ToBt(force), rel);
    else
      body->applyForce(ToBt(force), rel);
  } else if (instant) {
    body->applyCentralImpulse(ToBt(force));
  } else {
    body->applyCentralForce(ToBt(force));
  }
}

void PhysicsWorld::Twist(Rigidbody& rb, const Vec3& torque, bool instant) {
  if (!IsDynamic(rb)) return;
  impl_->WakeIfResting(*rb.body_);
  if (instant)
    rb.body_->bt->applyTorqueImpulse(ToBt(torque));
  else
    rb.body_->bt->applyTorque(ToBt(torque));
}

bool PhysicsWorld::IsDynamic(const Rigidbody& rb) const { return rb.body_ && rb.body_->motion == Motion::Dynamic; }

void PhysicsWorld::OnPhysicsStep(float fixedDelta) {
  Impl& s = *impl_;
  if (!s.world) return;
  s.SyncForStep();
  if (!s.reparented.empty()) {
    for (size_t i = 0; i < s.reparented.size(); ++i) Refresh(s.reparented[i]);
    s.reparented.clear();
  }
  for (size_t i = 0; i < s.joints.size(); ++i) s.joints[i]->ApplyForces();
  // One step of exactly the fixed length: no sub-stepping, no interpolation.
  s.world->stepSimulation(fixedDelta, 0, fixedDelta);
  s.WriteBack();
  s.FindContacts();
  s.RaiseContacts();
}

void PhysicsWorld::OnInputSampled() {
  bool mouse = Input::GetMouseButtonDown(0);
  bool touch = false;
  // Finger 0 is the mouse, already counted.
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::Began && t.fingerId != 0) touch = true;
  if (!mouse && !touch) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  auto press = [&](const Vec2& screen) {
    // A press on a control belongs to the UI, not to the scene behind it.
    if (EventSystem::IsPointerOverUI(screen)) return;
    Ray ray = cam->ScreenPointToRay(screen);
    RaycastHit hit;
    if (!Raycast(ray.origin, ray.direction, cam->farClip, Physics::DefaultRaycastLayers,
                 QueryTriggerInteraction::Collide, hit))
      return;
    ForEachLive(hit.collider->gameObject(), nullptr, [](Component* c) { c->OnPointerPress(); });
  };
  if (mouse) press(Input::mousePosition());
  if (touch) {
    for (size_t i = 0; i < Input::touches().size(); ++i) {
      Touch t = Input::touches()[i];
      if (t.phase == TouchPhase::Began && t.fingerId != 0) press(t.position);
    }
  }
}

void PhysicsWorld::OnReset() {
  impl_->DropWorld();
  impl_->ResetSettings();
}

}  // namespace engine
