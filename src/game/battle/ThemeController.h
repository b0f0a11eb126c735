#pragma once
// Chooses the map theme by level: numberOfOneTheme consecutive levels per theme, round the list.
#include "engine/Component.h"
#include "engine/Object.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class ThemeController : public engine::Behaviour {
 public:
  int numberOfOneTheme = 5;
  std::vector<engine::Handle<engine::GameObject>> maps;

  int GetThemeIndex(int level) const;
  void SetTheme(int level);

  void OnStart() override;
};

}  // namespace game
