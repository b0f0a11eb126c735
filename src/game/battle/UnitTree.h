#pragma once
// The behaviour tree every unit runs: death first, then victory, then freezing, then fighting while
// the battle plays (a duel in reach before a chase), with a short idle as the filler.
#include "engine/ai/Task.h"

#include <memory>

namespace game {

std::unique_ptr<engine::Task> BuildUnitTree(bool ranged);

}  // namespace game
