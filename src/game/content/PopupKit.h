#pragma once
// The pieces every dialog is built from: decoration that never catches the pointer, outlined texts,
// big rounded buttons, a stage for a 3D model on the canvas, and the shade-and-panel frame that pops in.
#include "engine/Math.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace content::popupkit {

// The dialogs' colours.
inline const engine::Color kInk = engine::Color::FromHex(0x23324a);
inline const engine::Color kCream = engine::Color::FromHex(0xfdf6e3);
inline const engine::Color kGold = engine::Color::FromHex(0xffc93c);
inline const engine::Color kGreen = engine::Color::FromHex(0x2ecc71);

engine::GameObject* Deco(const char* name, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                         engine::Color color, float radius = 0, const char* sprite = "");
engine::Text* UiText(const char* name, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                     const std::string& s, float fontSize, engine::Color color = engine::Color::White(),
                     engine::Color outline = {0, 0, 0, 0.55f});
// A big rounded button with a soft shine, an optional icon at its left and its label.
engine::Button* UiButton(const char* name, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                         engine::Color color, const char* label, float fontSize, const char* icon = "");
// A stage for a 3D model drawn on the canvas, turned to face the player; its scale is in pixels per
// model unit. Returns the holder the model goes under.
engine::Transform* ModelStage(engine::Transform* parent, engine::Vec3 position, float pixelsPerUnit,
                              engine::Vec3 euler = {-12, 200, 0});
// The full-screen shade with the popup's panel on it and a ribbon with the title; the panel is what
// pops in (the root gets the PopupAnimation). Returns the panel.
engine::Transform* PopupFrame(engine::GameObject* root, engine::Vec2 panelSize, engine::Color ribbon, const char* title);

}  // namespace content::popupkit
