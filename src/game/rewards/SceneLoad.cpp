/*
 * Starts an asynchronous scene load by name, refusing quietly while another load runs and with a
 * logged error when the scene cannot be found.
 */
#include "game/rewards/SceneLoad.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace game::rewards {

bool LoadSceneOnce(const std::string& sceneName) {
  auto& scenes = engine::SceneManager::Get();
  if (scenes.IsLoading()) return false;
  if (!scenes.Find(sceneName)) {
    engine::Log::Errorf("scene \"{}\" is not available; staying in the battle", sceneName);
    return false;
  }
  scenes.LoadSceneAsync(sceneName);
  return true;
}

}  // namespace game::rewards
