#pragma once
// Leaving the battle from its end popups: one scene load at a time, an unknown scene logged.
#include <string>

namespace game::rewards {

// Starts loading `sceneName` unless a load is already under way; false when nothing was started.
bool LoadSceneOnce(const std::string& sceneName);

}  // namespace game::rewards
