/*
 * Starts one track at creation, then copies the player's music switch onto the audio source every
 * update, so a change in the settings needs no event to reach it.
 */
#include "game/flow/BackgroundMusic.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "game/data/Profile.h"
#include "game/foundation/KordoUtils.h"

namespace game {

void BackgroundMusic::OnCreate() {
  audioSource = gameObject()->GetComponent<engine::AudioSource>();
  engine::AudioSource* source = audioSource.Get();
  if (!source) {
    engine::Log::Warning("BackgroundMusic: " + gameObject()->name() + " has no audio source");
    return;
  }
  if (clips.empty()) return;
  source->clip = foundation::KordoUtils::GetRandom(clips);
  // Set before Play, so nothing is heard first when music is off.
  source->mute = !Profile::Instance()->UserData().MusicOn;
  source->Play();
}

void BackgroundMusic::OnUpdate() {
  if (engine::AudioSource* source = audioSource.Get()) source->SetMute(!Profile::Instance()->UserData().MusicOn);
}

}  // namespace game
