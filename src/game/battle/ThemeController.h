#pragma once
// Chooses the map theme by level: numberOfOneTheme consecutive levels per theme, round the list.
// A map left empty by the scene (only the level's own is built up front) is built by buildMap the
// first time it is chosen.
#include "engine/Component.h"
#include "engine/Object.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class ThemeController : public engine::Behaviour {
 public:
  int numberOfOneTheme = 5;
  std::vector<engine::Handle<engine::GameObject>> maps;
  // Fills maps[index] with its theme's ground, props and effects.
  std::function<void(engine::GameObject& map, int index)> buildMap;
  std::vector<bool> built;  // by index; a map with no entry counts as built

  // The theme of `level` among `themeCount` themes of `numberOfOneTheme` levels each.
  static int ThemeIndex(int level, int themeCount, int numberOfOneTheme);
  int GetThemeIndex(int level) const;
  void SetTheme(int level);

  void OnStart() override;
};

}  // namespace game
