#include "game/content/PopupKit.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/content/BattleUi.h"
#include "game/foundation/Layers.h"
#include "game/rewards/Popup.h"

namespace content::popupkit {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using battleui::UiBox;

constexpr int kUiLayer = foundation::Layers::UI;
}  // namespace

// Decoration: never catches the pointer, so the buttons under or over it stay easy to hit.
GameObject* Deco(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color, float radius,
                 const char* sprite) {
  GameObject* g = UiBox(name, parent, anchor, pos, size, color, radius, sprite);
  g->GetComponent<engine::Image>()->raycastTarget = false;
  return g;
}

engine::Text* UiText(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& s, float fontSize,
                     Color color, Color outline) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->SetLayer(kUiLayer);
  g->rectTransform()->Place(anchor, pos, size);
  auto* t = g->AddComponent<engine::Text>();
  t->text = s;
  t->fontSize = fontSize;
  t->color = color;
  t->bold = true;
  t->outlineColor = outline;
  return t;
}

// A big rounded button with a soft shine, an optional icon at its left and its label.
engine::Button* UiButton(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color, const char* label,
                         float fontSize, const char* icon) {
  GameObject* g = UiBox(name, parent, anchor, pos, size, color, size.y * 0.32f);
  Deco("shine", g->transform(), {0.5f, 1}, {0, -size.y * 0.2f}, {size.x - 40, size.y * 0.28f}, {1, 1, 1, 0.18f}, size.y * 0.14f);
  float textShift = 0;
  if (*icon) {
    float s = size.y * 0.5f;
    Deco("icon", g->transform(), {0, 0.5f}, {s * 0.5f + 40, 0}, {s, s}, Color::White(), 0, icon);
    textShift = s * 0.5f;
  }
  UiText("label", g->transform(), {0.5f, 0.5f}, {textShift, 0}, {size.x - 2 * textShift, size.y}, label, fontSize, Color::White(),
         {0, 0, 0, 0.35f});
  return g->AddComponent<engine::Button>();
}

// A stage for a 3D model drawn on the canvas, turned to face the player; its scale is in pixels per
// model unit.
Transform* ModelStage(Transform* parent, Vec3 position, float pixelsPerUnit, Vec3 euler) {
  GameObject* stage = GameObject::Create("stage", parent);
  stage->SetLayer(kUiLayer);
  stage->transform()->SetLocalPosition(position);
  stage->transform()->SetLocalEulerAngles(euler);
  stage->transform()->SetLocalScale(Vec3(pixelsPerUnit));
  GameObject* holder = GameObject::Create("holder", stage->transform());
  holder->SetLayer(kUiLayer);
  return holder->transform();
}

// The full-screen shade with the popup's panel on it; the panel is what pops in.
Transform* PopupFrame(GameObject* root, Vec2 panelSize, Color ribbon, const char* title) {
  root->SetLayer(kUiLayer);
  root->rectTransform()->Stretch();
  auto* shade = root->AddComponent<engine::Image>();
  shade->color = {0.02f, 0.05f, 0.12f, 0.72f};
  GameObject* panel = UiBox("panel", root->transform(), {0.5f, 0.5f}, {0, 0}, panelSize, kCream, 64);
  Deco("border", panel->transform(), {0.5f, 0.5f}, {0, 0}, {panelSize.x - 28, panelSize.y - 28}, Color::FromHex(0xf3e6c4), 54);
  Deco("inner", panel->transform(), {0.5f, 0.5f}, {0, 0}, {panelSize.x - 48, panelSize.y - 48}, kCream, 46);
  GameObject* band = Deco("ribbon", panel->transform(), {0.5f, 1}, {0, 0}, {panelSize.x * 0.82f, 170}, ribbon, 56);
  Color dark{ribbon.r * 0.72f, ribbon.g * 0.72f, ribbon.b * 0.72f, 1};
  Deco("ribbonLip", band->transform(), {0.5f, 0}, {0, 12}, {panelSize.x * 0.82f, 24}, dark, 12);
  UiText("title", band->transform(), {0.5f, 0.5f}, {0, 6}, {panelSize.x * 0.8f, 160}, title, 104, Color::White(), {0, 0, 0, 0.4f});
  auto* anim = root->AddComponent<game::PopupAnimation>();
  anim->content = panel->transform();
  anim->ignoreTimeScale = true;
  return panel->transform();
}

}  // namespace content::popupkit
