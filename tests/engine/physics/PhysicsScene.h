/*
 * Gives physics tests one-line builders for named objects with a shape and, if wanted, a body,
 * plus a component that writes down the hooks it hears. The shape builders make a positioned
 * object and add a collider, which stays static until Body adds a rigidbody to it. A test then
 * runs frames and reads the recorder's lists, which hold names in the order the hooks came.
 */
#pragma once
// Small builders for physics tests: objects with a shape, a body and a recorder of their hooks.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/World.h"

#include <string>
#include <vector>

namespace physicstest {

// Records every contact and press hook of its object, by the other object's name.
struct Recorder : engine::Behaviour {
  // Names are stored as text, so a log can still be read after the other object has been
  // destroyed.
  std::vector<std::string> enters, exits, collisions;
  std::vector<engine::Collision> hits;
  int presses = 0;
  // Starts true and can only turn false, so it is also true when no hook has run; tests should
  // check the lists as well. Exits do not affect it.
  bool allInFixedStep = true;
  void OnTriggerEnter(engine::Collider* other) override {
    enters.push_back(other->name());
    allInFixedStep = allInFixedStep && engine::Time::inFixedStep();
  }
  void OnTriggerExit(engine::Collider* other) override { exits.push_back(other->name()); }
  void OnCollisionEnter(const engine::Collision& c) override {
    collisions.push_back(c.collider->name());
    hits.push_back(c);
    allInFixedStep = allInFixedStep && engine::Time::inFixedStep();
  }
  void OnPointerPress() override { ++presses; }
};

inline engine::GameObject* MakeObject(const std::string& name, const engine::Vec3& position, int layer = 0) {
  engine::GameObject* g = engine::GameObject::Create(name);
  g->SetLayer(layer);
  g->transform()->SetPosition(position);
  return g;
}

// Size is the full edge length: {2, 2, 2} has its faces at 1 from the centre.
inline engine::GameObject* Box(const std::string& name, const engine::Vec3& position, const engine::Vec3& size,
                               int layer = 0, bool trigger = false) {
  engine::GameObject* g = MakeObject(name, position, layer);
  auto* c = g->AddComponent<engine::BoxCollider>();
  c->SetSize(size);
  c->SetIsTrigger(trigger);
  return g;
}

inline engine::GameObject* Ball(const std::string& name, const engine::Vec3& position, float radius, int layer = 0,
                                bool trigger = false) {
  engine::GameObject* g = MakeObject(name, position, layer);
  auto* c = g->AddComponent<engine::SphereCollider>();
  c->SetRadius(radius);
  c->SetIsTrigger(trigger);
  return g;
}

// A plane through y = 0 with no rigidbody, so a shape resting on it has its centre at its own half
// height.
inline engine::GameObject* Ground(const std::string& name = "ground", int layer = 0) {
  engine::GameObject* g = MakeObject(name, {0, 0, 0}, layer);
  g->AddComponent<engine::PlaneCollider>();
  return g;
}

// Makes a static shape a moving one. Without gravity the body stays put until something pushes it
// or sets its velocity.
inline engine::Rigidbody* Body(engine::GameObject* g, bool gravity = true) {
  auto* rb = g->AddComponent<engine::Rigidbody>();
  rb->SetUseGravity(gravity);
  return rb;
}

}  // namespace physicstest
