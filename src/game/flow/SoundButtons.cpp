/*
 * Both components pass a sound name to SoundManager: one when the button on its own object is
 * pressed, the other whenever PlaySound is called.
 */
#include "game/flow/SoundButtons.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/SoundManager.h"

namespace game {

void SoundClickButton::OnCreate() {
  button = gameObject()->GetComponent<engine::Button>();
  if (engine::Button* b = button.Get()) b->onClick.Add(this, [] { SoundManager::Instance()->PlayOneShot("button_click"); });
}

void SoundClickButton::OnDestroy() {
  if (engine::Button* b = button.Get()) b->onClick.Remove(this);
}

void PlayOneSound::PlaySound() { SoundManager::Instance()->PlayOneShot(soundName); }

}  // namespace game
