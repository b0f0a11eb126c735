/*
 * Shows one map of the list according to the player's level and hides the others. The index comes
 * from integer division and a modulo, a map not yet built is filled just before it is shown, and
 * the camera background then takes the map's fog colour.
 */
#include "game/battle/ThemeController.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/data/Profile.h"

namespace game {

int ThemeController::ThemeIndex(int level, int themeCount, int numberOfOneTheme) {
  if (themeCount <= 0 || numberOfOneTheme <= 0) return 0;
  // With 5 levels per theme and 3 maps, levels 1 to 5 give 0, level 6 gives 1, and level 16 gives
  // 15 / 5 = 3, which wraps to 0.
  int index = ((level - 1) / numberOfOneTheme) % themeCount;
  // C++ keeps the sign in %, so a level below 1 can give a negative index: level -4 gives -1,
  // which becomes 2.
  return index < 0 ? index + themeCount : index;
}

int ThemeController::GetThemeIndex(int level) const {
  return ThemeIndex(level, static_cast<int>(maps.size()), numberOfOneTheme);
}

void ThemeController::SetTheme(int level) {
  if (maps.empty()) return;
  size_t index = static_cast<size_t>(GetThemeIndex(level));
  engine::GameObject* chosen = maps[index].Get();
  // Leaving before the loop keeps the current map visible when the chosen one is gone.
  if (!chosen) return;
  if (index < built.size() && !built[index] && buildMap) {
    built[index] = true;
    buildMap(*chosen, static_cast<int>(index));
  }
  for (auto& m : maps)
    if (engine::GameObject* g = m.Get()) g->SetActive(false);
  chosen->SetActive(true);
  // The sky behind the floor is the theme's fog, so the sea fades out instead of ending at an edge.
  if (auto* look = chosen->GetComponent<engine::RenderSettings>(); look && look->fog)
    if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = look->fogColor;
}

void ThemeController::OnStart() { SetTheme(Profile::Instance()->UserData().Level); }

}  // namespace game
