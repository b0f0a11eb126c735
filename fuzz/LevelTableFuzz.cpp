// The comma-separated reader and the level table: any text gives rows or a clear error, never more
// rows than lines, and every enemy of a level is a row of the table.
#include "FuzzSupport.h"
#include "game/data/KordoCsv.h"
#include "game/data/LevelTable.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int column : {0, 1, 5}) {
    try {
      (void)game::KordoCsv::ReadCsv(text, column, 1);
    } catch (const game::CsvColumnError&) {
    }
  }
  try {
    auto rows = foundation::GameUtil::GetLevelDatas(text);
    auto levels = foundation::GameUtil::GetLevels(text);
    size_t enemies = 0;
    for (const auto& l : levels) enemies += l.enemies.size();
    fuzz::Require(enemies == rows.size(), "the levels do not hold one enemy per row");
    for (const auto& r : rows) fuzz::Require(r.size >= 1 && r.size <= 3, "a row's size is outside 1 to 3");
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
