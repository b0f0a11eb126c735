/*
 * Asks for each configuration singleton in turn inside one try block, so the first exception skips
 * the rest and its text becomes the error.
 */
#include "game/data/Configuration.h"

#include "game/data/BattleConfig.h"
#include "game/data/DataManager.h"
#include "game/data/FixDisplayData.h"

#include <exception>

namespace game {

bool LoadConfiguration(std::string& error) {
  try {
    (void)DataManager::Instance();
    (void)BattleConfig::Instance();
    (void)FixDisplayData::Instance();
    return true;
  } catch (const std::exception& e) {
    // Written only on failure; on success the caller's string is left as it was.
    error = e.what();
    return false;
  }
}

}  // namespace game
