#pragma once
// An agent of the navigation crowd. While live it is simulated on the baked mesh every frame, right after
// the updates, with the scaled frame time, and drives its object's transform: position on the mesh and,
// with updateRotation, a turn towards its velocity at angularSpeed. Moving the transform from code
// re-places the agent there (like Warp). A disabled agent leaves the crowd and keeps no path.
#include "engine/Component.h"
#include "engine/Math.h"

struct dtCrowdAgent;

namespace engine {

class NavMeshAgent : public Behaviour {
 public:
  float speed = 3.5f;            // top speed, units per second
  float acceleration = 8.0f;     // units per second squared
  float angularSpeed = 120.0f;   // degrees per second
  float radius = 0.5f;
  float height = 2.0f;
  float stoppingDistance = 0.0f; // the agent stops once this close to its destination
  bool obstacleAvoidance = true; // steer around other agents
  bool updatePosition = true;    // write the simulated position into the transform
  bool updateRotation = true;    // turn the transform towards the velocity

  // Heads for the point of the mesh nearest `target`. False, with the path left as it was, when the agent
  // is not live or not on the mesh, or no mesh is near `target`.
  bool SetDestination(const Vec3& target);
  // Drops the path; the agent brakes to a halt.
  void ResetPath();
  // A stopped agent keeps its destination but brakes and holds still until it is started again.
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped);

  const Vec3& destination() const { return destination_; }
  // True from SetDestination until the agent arrives (or the path is reset).
  bool hasPath() const { return moving_; }
  bool isOnNavMesh() const;
  // Along the path's next corners while it has a path, else the straight distance to the destination.
  float remainingDistance() const;

  Vec3 velocity() const;
  // Sets the current velocity; the agent steers on from it.
  void SetVelocity(const Vec3& velocity);
  // The simulated position (the transform's too, with updatePosition).
  Vec3 nextPosition() const;

  // Moves by `offset` along the surface, stopping at the edge of the mesh; keeps the path.
  void Move(const Vec3& offset);
  // Puts the agent at the mesh point nearest `position`, keeping its destination. False when no mesh is
  // near (the agent is then off the mesh until placed again).
  bool Warp(const Vec3& position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;

  Vec3 destination_{0, 0, 0};
  Vec3 written_{0, 0, 0};   // the position last written into the transform
  int crowdIndex_ = -1;
  dtCrowdAgent* crowdAgent_ = nullptr;  // the crowd's slot crowdIndex_, valid while that is set
  bool stopped_ = false;
  bool moving_ = false;     // heading for destination_
  bool wrote_ = false;      // written_ is valid
  bool simulated_ = false;  // walked (not resting) in the last crowd update
  bool warnedOffMesh_ = false;
};

}  // namespace engine
