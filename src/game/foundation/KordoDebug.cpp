/*
 * Forwards log lines to the engine's logger by level, and builds floating texts from a registered
 * prefab. Both DebugText3D overloads go through MakeText and differ only in whether they pass a
 * colour. The prefab has to be registered before the first call, or no text appears.
 */
#include "game/foundation/KordoDebug.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/render/TextMesh.h"
#include "game/foundation/Debug3DText.h"

#include <optional>

namespace foundation {
namespace {
engine::GameObject* MakeText(std::string_view text, const engine::Vec3& position, const std::optional<engine::Color>& color,
                             float fontSize, float showTime) {
  const engine::Prefab* prefab = engine::Resources::LoadPrefab(Debug3DText::kPrefabPath);
  if (!prefab) {
    engine::Log::Errorf("KordoDebug.DebugText3D: prefab \"{}\" is not registered", Debug3DText::kPrefabPath);
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(*prefab);
  if (auto* mesh = copy->GetComponent<engine::TextMesh>()) {
    mesh->text = std::string(text);
    mesh->fontSize = fontSize;
    // Without a colour the mesh keeps the one it got from the prefab.
    if (color) mesh->color = *color;
  }
  copy->transform()->SetPosition(position);
  // Set before the label's first frame, because its routine reads ShowDuration once when it
  // starts; a later change would not alter the wait.
  if (auto* label = copy->GetComponent<Debug3DText>()) label->ShowDuration = showTime;
  return copy;
}
}  // namespace

void KordoDebug::Log(std::string_view text, LogType type) {
  switch (type) {
    case LogType::Info: engine::Log::Info(text); break;
    case LogType::Warning: engine::Log::Warning(text); break;
    case LogType::Error: engine::Log::Error(text); break;
    default: break;
  }
}

engine::GameObject* KordoDebug::DebugText3D(std::string_view text, const engine::Vec3& position, const engine::Color& color,
                                            float fontSize, float showTime) {
  return MakeText(text, position, color, fontSize, showTime);
}

engine::GameObject* KordoDebug::DebugText3D(std::string_view text, const engine::Vec3& position, float fontSize, float showTime) {
  return MakeText(text, position, std::nullopt, fontSize, showTime);
}

}  // namespace foundation
