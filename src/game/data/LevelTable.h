#pragma once
// The comma-separated level table: row 0 is a header, then one enemy a row with the columns
// (unused), level, size (1-3), type_attack, atk, hp. Read through GameUtil::GetLevelDatas and
// GameUtil::GetLevels (game/foundation/GameUtil.h), which throw std::invalid_argument naming the row
// and column of a row that is short or not a number.
#include "game/data/LevelTypes.h"
#include "game/foundation/GameUtil.h"
