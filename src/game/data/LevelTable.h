#pragma once
// The comma-separated level table: row 0 is a header, then one enemy a row with the columns
// (unused), level, size (1-3), type_attack, atk, hp.
#include "game/data/LevelTypes.h"

#include <string_view>
#include <vector>

namespace game {

class LevelTable {
 public:
  // Throw std::invalid_argument (naming the row and column) on a row that is short or not a number.
  static std::vector<LevelData> GetLevelDatas(std::string_view content);
  static std::vector<Level> GetLevels(std::string_view content);
};

}  // namespace game
