/*
 * Turns the comma-separated level table into rows, and the rows into levels of enemies. Each
 * column is read on its own as whole numbers, and the columns are joined again by index, so row i
 * is made of cell i of each. GetLevels builds on GetLevelDatas and starts a new level wherever the
 * level number changes from one row to the next.
 */
#include "game/data/LevelTable.h"

#include "game/data/KordoCsv.h"

#include <charconv>
#include <fmt/format.h>
#include <stdexcept>

namespace game {
namespace levels_detail {
std::vector<int> Column(std::string_view content, int column, const char* name) {
  std::vector<std::string> cells;
  try {
    cells = KordoCsv::ReadCsv(content, column, 1);
  } catch (const CsvColumnError& e) {
    throw std::invalid_argument(fmt::format("level table: column {} ({}): {}", column, name, e.what()));
  }
  std::vector<int> out;
  out.reserve(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    const std::string& c = cells[i];
    int v = 0;
    auto [ptr, ec] = std::from_chars(c.data(), c.data() + c.size(), v);
    // from_chars stops at the first character it cannot use, so the end pointer is checked as
    // well: "12a" yields 12 but leaves "a" over and is refused. An empty cell fails through ec.
    if (ec != std::errc() || ptr != c.data() + c.size()) {
      throw std::invalid_argument(fmt::format("level table: row {} {} is not a whole number: \"{}\"", i + 1, name, c));
    }
    out.push_back(v);
  }
  return out;
}
}  // namespace levels_detail
}  // namespace game

namespace foundation {
using game::Level;
using game::LevelData;

std::vector<LevelData> GameUtil::GetLevelDatas(std::string_view content) {
  using game::levels_detail::Column;
  // A spreadsheet export may end its last row with a line break: that ends the table, it is no row.
  while (content.size() >= 2 && content.substr(content.size() - 2) == "\r\n") content.remove_suffix(2);
  auto level = Column(content, 1, "level");
  auto size = Column(content, 2, "size");
  auto type = Column(content, 3, "type_attack");
  auto atk = Column(content, 4, "atk");
  auto hp = Column(content, 5, "hp");
  std::vector<LevelData> rows;
  for (size_t i = 0; i < level.size(); ++i) {
    if (size[i] < 1 || size[i] > 3) throw std::invalid_argument(fmt::format("level table: row {} size must be 1 to 3", i + 1));
    rows.emplace_back(level[i], size[i], type[i], atk[i], hp[i]);
  }
  return rows;
}

std::vector<Level> GameUtil::GetLevels(std::string_view content) {
  std::vector<Level> levels;
  int previous = 0;
  // Only neighbouring rows are compared: level numbers 1, 1, 2, 1 give three levels, the last one
  // holding a single enemy.
  for (const LevelData& row : GetLevelDatas(content)) {
    // A table whose first level is numbered 0 still gets a level to hold its rows.
    if (row.level != previous || levels.empty()) levels.emplace_back();
    previous = row.level;
    levels.back().enemies.push_back(row.ToEnemyData());
  }
  return levels;
}

}  // namespace foundation
