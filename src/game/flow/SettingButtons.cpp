/*
 * Connects settings buttons to their effects through listeners keyed by the component, which
 * OnDestroy removes again. The switch only tracks its state and raises events, while the restart
 * goes through the loading overlay.
 */
#include "game/flow/SettingButtons.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/flow/BettwenLoading.h"

namespace game {

void OnOffButton::OnCreate() {
  button = gameObject()->GetComponent<engine::Button>();
  if (engine::Button* b = button.Get()) b->onClick.Add(this, [this] { Press(); });
}

void OnOffButton::OnDestroy() {
  if (engine::Button* b = button.Get()) b->onClick.Remove(this);
}

void OnOffButton::Press() {
  // Raised before the flip, so onClick listeners still see the old isOn.
  onClick.Raise();
  const bool wasOn = isOn;
  isOn = !isOn;
  if (wasOn) {
    OffEvent.Raise();
  } else {
    OnEvent.Raise();
  }
}

// Leaves onClick alone, so showing a stored state does not run the handlers of a real press.
void OnOffButton::SetState(bool on) {
  isOn = on;
  if (on) {
    OnEvent.Raise();
  } else {
    OffEvent.Raise();
  }
}

void ResetButton::OnStart() {
  button = gameObject()->GetComponent<engine::Button>();
  if (engine::Button* b = button.Get()) b->onClick.Add(this, [] { Restart(); });
}

void ResetButton::OnDestroy() {
  if (engine::Button* b = button.Get()) b->onClick.Remove(this);
}

void ResetButton::Restart() {
  if (const engine::SceneInfo* boot = engine::SceneManager::Get().Find(0)) {
    BettwenLoading::Instance()->Load(boot->name);
    return;
  }
  engine::Log::Info("restart: no boot scene in this build, going home");
  BettwenLoading::Instance()->Load("Merge");
}

}  // namespace game
