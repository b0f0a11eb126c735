#pragma once
// Small helpers shared by the Art* builders: placing shapes, naming parts, common details such as eyes.
// Every builder makes each of its meshes once and shares it (a static MeshPtr or a cache by kind).
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <string>

namespace content::art {

inline engine::Mat4 At(engine::Vec3 p, engine::Vec3 euler = {0, 0, 0}, engine::Vec3 scale = {1, 1, 1}) {
  return glm::translate(engine::Mat4(1), p) * glm::mat4_cast(engine::math::Euler(euler)) * glm::scale(engine::Mat4(1), scale);
}

inline engine::Color Hex(unsigned rgb, float alpha = 1.0f) { return engine::Color::FromHex(rgb, alpha); }

// A child object carrying one mesh. Parts cast no blob shadow unless asked.
inline engine::GameObject* AddPart(engine::GameObject& parent, const std::string& name, engine::MeshPtr mesh,
                                   engine::Vec3 pos = {0, 0, 0}, engine::Vec3 euler = {0, 0, 0},
                                   engine::Vec3 scale = {1, 1, 1}) {
  engine::GameObject* g = engine::GameObject::Create(name, parent.transform());
  g->SetLayer(parent.layer());
  g->transform()->SetLocalPosition(pos);
  g->transform()->SetLocalEulerAngles(euler);
  g->transform()->SetLocalScale(scale);
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->castShadow = false;
  return g;
}

// An empty child object (a pivot, a holder, a group).
inline engine::GameObject* AddNode(engine::GameObject& parent, const std::string& name, engine::Vec3 pos = {0, 0, 0},
                                   engine::Vec3 euler = {0, 0, 0}) {
  engine::GameObject* g = engine::GameObject::Create(name, parent.transform());
  g->SetLayer(parent.layer());
  g->transform()->SetLocalPosition(pos);
  g->transform()->SetLocalEulerAngles(euler);
  return g;
}

// Two eyes looking along +Z. `angry` tilts a dark brow over each, inwards and down.
inline void Eyes(engine::MeshBuilder& b, engine::Vec3 centre, float spread, float size, bool angry,
                 engine::Color pupil = engine::Color::FromHex(0x1b1b2f)) {
  for (float side : {-1.0f, 1.0f}) {
    engine::Vec3 c = centre + engine::Vec3(side * spread, 0, 0);
    b.SetColor(engine::Color::White());
    b.SetTransform(At(c, {0, 0, 0}, {1, 1, 0.6f}));
    b.Sphere(size, 6, 3);
    b.SetColor(pupil);
    b.SetTransform(At(c + engine::Vec3(-side * size * 0.15f, -size * 0.1f, size * 0.5f), {0, 0, 0}, {1, 1, 0.5f}));
    b.Sphere(size * 0.5f, 4, 2);
    if (angry) {
      b.SetColor(engine::Color::FromHex(0x1b1b2f));
      b.SetTransform(At(c + engine::Vec3(0, size * 1.05f, size * 0.3f), {0, 0, side * 22.0f}));
      b.Box({size * 2.1f, size * 0.42f, size * 0.4f});
    }
  }
}

// A gaping mouth with a row of small teeth, on the XY plane facing +Z.
inline void Mouth(engine::MeshBuilder& b, engine::Vec3 centre, float width, int teeth) {
  b.SetColor(engine::Color::FromHex(0x3a0f1e));
  b.SetTransform(At(centre, {0, 0, 0}, {1, 0.45f, 0.3f}));
  b.Sphere(width * 0.5f, 6, 2);
  b.SetColor(engine::Color::FromHex(0xfff8e7));
  for (int i = 0; i < teeth; ++i) {
    float x = (teeth == 1 ? 0.0f : (static_cast<float>(i) / static_cast<float>(teeth - 1) - 0.5f)) * width * 0.7f;
    b.SetTransform(At(centre + engine::Vec3(x, width * 0.16f, width * 0.12f), {180, 0, 0}));
    b.Cone(width * 0.07f, width * 0.16f, 3);
  }
}

}  // namespace content::art
