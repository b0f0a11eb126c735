#pragma once
// Game-specific helpers: rank, animal and level names shown to players, the landing squash, layers of a whole model.
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {
struct LevelData;
struct Level;
}  // namespace game

namespace foundation {

class GameUtil {
 public:
  // The localised name of a rank (1 Common .. 5 Legendary); empty for any other value.
  static std::string GetLocalizationRank(int rank);
  template <typename E>
    requires std::is_enum_v<E>
  static std::string GetLocalizationRank(E rank) {
    return GetLocalizationRank(static_cast<int>(rank));
  }
  // The localised name of an animal (0 Crab .. 4 Whale) as players read it; empty for any other value.
  static std::string GetLocalizationAnimal(int type);
  template <typename E>
    requires std::is_enum_v<E>
  static std::string GetLocalizationAnimal(E type) {
    return GetLocalizationAnimal(static_cast<int>(type));
  }
  // "Level 3", from the localised pattern.
  static std::string GetLocalizationLevel(int level);
  // A squash after landing: local Y scale to 0.8x and back, 0.3 s each way, with the Flash ease.
  static engine::TweenHandle LandAnimation(engine::Transform* t);
  // The layer of g and, recursively, of all its children.
  static void SetLayer(engine::GameObject* g, int layer);
  // The rows, and the levels, of the comma-separated level table (defined with the table in game/data).
  static std::vector<game::LevelData> GetLevelDatas(std::string_view content);
  static std::vector<game::Level> GetLevels(std::string_view content);
};

}  // namespace foundation
