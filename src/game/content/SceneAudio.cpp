/*
 * Creates the looping music object and fits click sounds to the buttons a tree holds at the time
 * of the call, so a screen calls for them after its last button.
 */
#include "game/content/SceneAudio.h"

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/content/SoundRecipes.h"
#include "game/flow/BackgroundMusic.h"
#include "game/flow/SoundButtons.h"

#include <vector>

namespace content {

engine::GameObject* AddBackgroundMusic() {
  engine::GameObject* g = engine::GameObject::Create("BackgroundMusic");
  auto* source = g->AddComponent<engine::AudioSource>();
  source->loop = true;
  source->volume = 0.55f;
  auto* music = g->AddComponent<game::BackgroundMusic>();
  music->clips = BackgroundMusicNames();
  return g;
}

// A null root is ignored. Buttons that already have the component are skipped, so a repeated call
// adds nothing.
void AddClickSounds(engine::GameObject* root) {
  if (!root) return;
  std::vector<engine::Button*> buttons;
  root->GetComponentsInChildren<engine::Button>(buttons, true);
  for (engine::Button* b : buttons)
    if (!b->gameObject()->GetComponent<game::SoundClickButton>()) b->gameObject()->AddComponent<game::SoundClickButton>();
}

}  // namespace content
