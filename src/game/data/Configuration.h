#pragma once
// The configuration assets, loaded together at start so that a bad file ends the run with a message
// naming the file and field, before a player has done anything, instead of when a screen first asks.
#include <string>

namespace game {

// Loads DataManager, BattleConfig and FixDisplayData; false with the first problem found.
bool LoadConfiguration(std::string& error);

}  // namespace game
