/*
 * Plays one-shot sounds by name through a single audio source, created on first use. Instance
 * finds or builds the manager, and OnCreate settles which copy stays. GetClip caches each name's
 * path, and PlayOneShot keeps counts of what was played.
 */
#include "game/flow/SoundManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "game/data/Profile.h"
#include "game/foundation/SceneLookup.h"

namespace game {

SoundManager* SoundManager::Instance() {
  if (!instance) {
    if (SoundManager* found = foundation::FindSceneInstance<SoundManager>()) {
      instance = found;
    } else {
      engine::GameObject* g = engine::GameObject::Create("SoundManage - Clone");
      SoundManager* created = g->AddComponent<SoundManager>();
      // Assigned only if still empty, because OnCreate also claims the instance.
      if (!instance) instance = created;
    }
  }
  return instance.Get();
}

void SoundManager::OnCreate() {
  if (!instance || instance.Get() == this) {
    instance = this;
    engine::KeepAcrossLoads(gameObject());
  } else {
    // A second manager, such as one in a newly loaded scene, removes its whole object and leaves
    // the first in place.
    engine::Destroy(gameObject());
  }
}

void SoundManager::PlayOneShot(std::string_view soundName) {
  // With sound off nothing is counted either, so playedCount and PlayCount cover only requests
  // that got as far as a known clip.
  if (!Profile::Instance()->UserData().SoundOn) return;
  if (!oneshotAudioSouce) {
    // Parented to the manager, so the source lives on across scene loads with it.
    engine::GameObject* g = engine::GameObject::Create("Audiosource", transform());
    oneshotAudioSouce = g->AddComponent<engine::AudioSource>();
  }
  const std::string* clip = GetClip(soundName);
  if (!clip) return;
  ++playedCount;
  lastPlayed.assign(soundName);
  if (auto it = playCounts.find(soundName); it != playCounts.end()) {
    ++it->second;
  } else {
    playCounts.emplace(std::string(soundName), 1);
  }
  if (engine::AudioSource* source = oneshotAudioSouce.Get()) source->PlayOneShot(*clip);
}

int SoundManager::PlayCount(std::string_view soundName) {
  auto it = playCounts.find(soundName);
  return it == playCounts.end() ? 0 : it->second;
}

const std::string* SoundManager::GetClip(std::string_view soundName) {
  // An empty cached path marks a name already found missing and comes back as null.
  if (auto it = clipDic.find(soundName); it != clipDic.end()) return it->second.empty() ? nullptr : &it->second;
  std::string path = "Sounds/" + std::string(soundName);
  if (!engine::AudioClips::Has(path)) {
    engine::Log::Warning("Sound : " + std::string(soundName) + "  not found");
    // Remembered as missing (an empty path), so a sound played on every blow is neither looked up nor
    // reported again.
    clipDic.emplace(std::string(soundName), std::string());
    return nullptr;
  }
  return &clipDic.emplace(std::string(soundName), std::move(path)).first->second;
}

}  // namespace game
