#pragma once
// A levelled log for game code, and floating debug texts in the 3D scene.
#include "engine/GameObject.h"
#include "engine/Math.h"

#include <string_view>

namespace foundation {

enum class LogType { Info = 0, Warning = 1, Error = 2 };

class KordoDebug {
 public:
  // Writes text at the level of type; any other value writes nothing.
  static void Log(std::string_view text, LogType type = LogType::Info);
  // A copy of the "Debug3DText" prefab at position, hidden after showTime seconds of game time.
  // Returns the copy, or nullptr (with an error logged) when the prefab is not registered.
  static engine::GameObject* DebugText3D(std::string_view text, const engine::Vec3& position, const engine::Color& color,
                                         float fontSize, float showTime);
  static engine::GameObject* DebugText3D(std::string_view text, const engine::Vec3& position, float fontSize, float showTime);
};

}  // namespace foundation
