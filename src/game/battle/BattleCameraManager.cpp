/*
 * Turns on the camera shots of one type and turns the others off, starting with the far view when
 * the component is created.
 */
#include "game/battle/BattleCameraManager.h"

#include "engine/GameObject.h"

namespace game {

void BattleCameraManager::OnCreate() {
  std::vector<BattleCamera*> found;
  gameObject()->GetComponentsInChildren<BattleCamera>(found, true);
  cameras.assign(found.begin(), found.end());
  float fade = 0;
  ActiveCamera(CameraBattleType::BattleFarView, fade);
}

void BattleCameraManager::ActiveCamera(CameraBattleType type, float& fadeDuration) {
  battleType = type;
  fadeDuration = cameraDefaulBlendDuration;
  for (auto& h : cameras) {
    BattleCamera* cam = h.Get();
    if (!cam) continue;
    bool match = cam->type == type;
    cam->gameObject()->SetActive(match);
    // A matching shot with its own time replaces the default; if several match, the last such shot
    // in the list decides.
    if (match && cam->customFadeDuration) fadeDuration = cam->FadeOutDuration;
  }
}

}  // namespace game
