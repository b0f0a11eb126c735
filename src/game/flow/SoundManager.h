#pragma once
// Plays one-shot sound effects by name ("Sounds/<name>"), caching the clips it found, silent while the
// player's sound switch is off. Its own singleton: the first copy survives scene loads.
#include "engine/Component.h"
#include "engine/Object.h"
#include "game/foundation/SceneLookup.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {
class AudioSource;
}

namespace game {

class SoundManager : public engine::Behaviour {
 public:
  static SoundManager* Instance();
  static int InstancesAlive() { return foundation::LiveInstances<SoundManager>::Count(); }
  void PlayOneShot(std::string_view soundName);
  // The clip to play, or nullptr when "Sounds/<name>" does not exist. Hits and misses are both
  // remembered: a name is looked up, and a missing one reported, only the first time.
  const std::string* GetClip(std::string_view soundName);

  // How many one-shots were played and the last one (the headless tools and tests read these).
  static inline int playedCount = 0;
  static inline std::string lastPlayed;
  // How often each name was played in this run.
  static int PlayCount(std::string_view soundName);

  void OnCreate() override;

 private:
  static inline engine::Handle<SoundManager> instance;
  static inline std::map<std::string, int, std::less<>> playCounts;
  std::map<std::string, std::string, std::less<>> clipDic;  // name -> "Sounds/<name>", or "" when missing
  engine::Handle<engine::AudioSource> oneshotAudioSouce;
  foundation::LiveInstances<SoundManager> alive_{this};
};

}  // namespace game
