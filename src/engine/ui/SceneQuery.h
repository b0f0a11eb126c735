#pragma once
// Looks a scene up by object name for scripted runs and tests: where on the screen an object is, and what
// text it shows.
#include "engine/Math.h"

#include <string>
#include <string_view>

namespace engine {

class GameObject;

class SceneQuery {
 public:
  // The screen point of the first active object with this name: the centre of its rectangle for a UI
  // element on a screen-space canvas, else its centre seen through the main camera. False when there is
  // no such object, or it is behind the main camera (or there is none).
  static bool ScreenPointOf(std::string_view name, Vec2& out);
  static bool ScreenPointOf(const GameObject* object, Vec2& out);
  // The text of the first live Text (or 3D TextMesh) on the first active object with this name or under
  // it, depth first in hierarchy order. False when there is none.
  static bool TextShownBy(std::string_view name, std::string& out);
  static bool TextShownBy(const GameObject* object, std::string& out);
};

}  // namespace engine
