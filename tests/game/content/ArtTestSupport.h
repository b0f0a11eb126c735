#pragma once
// What the art tests measure on a built model: its triangles, its meshes and its named parts.
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <set>
#include <string>

namespace arttest {

// Triangles drawn for everything active under `g` (a mesh drawn twice counts twice).
inline size_t Triangles(const engine::GameObject& g) {
  if (!g.activeSelf()) return 0;
  size_t n = 0;
  if (auto* r = g.GetComponent<engine::MeshRenderer>())
    if (r->mesh) n += r->mesh->TriangleCount();
  for (engine::Transform* c : g.transform()->children()) n += Triangles(*c->gameObject());
  return n;
}

inline void Meshes(const engine::GameObject& g, std::set<const engine::Mesh*>& out) {
  if (auto* r = g.GetComponent<engine::MeshRenderer>())
    if (r->mesh) out.insert(r->mesh.get());
  for (engine::Transform* c : g.transform()->children()) Meshes(*c->gameObject(), out);
}

// The first object named `name` at or under `g`, active or not.
inline engine::GameObject* Child(engine::GameObject& g, const std::string& name) {
  if (g.name() == name) return &g;
  for (engine::Transform* c : g.transform()->children())
    if (engine::GameObject* f = Child(*c->gameObject(), name)) return f;
  return nullptr;
}

}  // namespace arttest
