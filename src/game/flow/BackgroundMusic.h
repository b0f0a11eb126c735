#pragma once
// The scene's music: one of its tracks, picked at random when created, looping on its own audio
// source; muted exactly while the player's music switch is off (it keeps playing silently, so it is
// heard again from where it has got to).
#include "engine/Component.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

class BackgroundMusic : public engine::Behaviour {
 public:
  std::vector<std::string> clips;  // track names ("Sounds/<name>")
  engine::Handle<engine::AudioSource> audioSource;

  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace game
