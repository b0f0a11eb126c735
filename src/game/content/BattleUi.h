#pragma once
// The rounded panel every battle screen is built from: a UI object on the UI layer with an image.
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "game/foundation/Layers.h"

namespace content::battleui {

inline engine::GameObject* UiBox(const char* name, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 pos,
                                 engine::Vec2 size, engine::Color color, float radius = 0, const char* sprite = "") {
  engine::GameObject* g = engine::GameObject::CreateUI(name, parent);
  g->SetLayer(foundation::Layers::UI);
  g->rectTransform()->Place(anchor, pos, size);
  auto* img = g->AddComponent<engine::Image>();
  img->color = color;
  img->cornerRadius = radius;
  img->sprite = sprite;
  return g;
}

}  // namespace content::battleui
