#pragma once
// A fresh engine with helpers that lay out a flat field, obstacles and agents.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"

#include <string>

namespace navtest {

using engine::GameObject;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshHit;
using engine::NavMeshSource;
using engine::Vec3;

class NavTest : public testsupport::EngineTest {
 protected:
  // A flat rectangle of `sizeX` by `sizeZ` centred on the origin at height 0.
  static GameObject* Ground(float sizeX = 20, float sizeZ = 20, const std::string& name = "ground") {
    GameObject* g = GameObject::Create(name);
    NavMeshSource::AddGround(g, NavMeshSource::Shape::Plane, {sizeX, 0, sizeZ});
    return g;
  }
  // A box standing on the ground with its footprint centred on `at`.
  static GameObject* Obstacle(const Vec3& at, const Vec3& size, const std::string& name = "rock") {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at + Vec3(0, size.y * 0.5f, 0));
    NavMeshSource::AddObstacle(g, size);
    return g;
  }
  static NavMeshAgent* Agent(const Vec3& at, const std::string& name = "crab") {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    return g->AddComponent<NavMeshAgent>();
  }
  static Vec3 Pos(const NavMeshAgent* a) { return a->transform()->position(); }
  // Runs frames until the agent has no path any more, at most `seconds` of game time.
  static void RunUntilArrived(const NavMeshAgent* a, float seconds = 20) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && a->hasPath(); ++i) Frames(1);
  }
  static float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }
};

}  // namespace navtest
