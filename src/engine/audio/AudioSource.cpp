/*
 * Plays a source's clip through the current back end and remembers the voice id it returned; Stop,
 * Pause, SetMute and OnUpdate act through that id. OnUpdate polls the voice to learn that it
 * ended. The listener's pause and volume are stored here as well as forwarded, so a back end
 * installed later can read them.
 */
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {
class SilentAudio final : public AudioBackend {
 public:
  int Play(const std::string&, float, bool) override { return -1; }
  void Stop(int) override {}
  void SetPaused(int, bool) override {}
  void SetVolume(int, float) override {}
  bool IsPlaying(int) const override { return false; }
  void SetMasterPause(bool) override {}
  void SetMasterVolume(float) override {}
  bool HasClip(const std::string&) const override { return true; }
};
SilentAudio gSilent;
// Not owned, and never null because Set swaps null for gSilent. A back end must be taken out
// before it is destroyed.
AudioBackend* gBackend = &gSilent;
bool gListenerPaused = false;
float gListenerVolume = 1.0f;
}  // namespace

AudioBackend& AudioBackend::Get() { return *gBackend; }
void AudioBackend::Set(AudioBackend* b) { gBackend = b ? b : &gSilent; }

bool AudioListener::pause() { return gListenerPaused; }
void AudioListener::SetPause(bool paused) {
  gListenerPaused = paused;
  AudioBackend::Get().SetMasterPause(paused);
}
float AudioListener::volume() { return gListenerVolume; }
void AudioListener::SetVolume(float v) {
  gListenerVolume = v;
  AudioBackend::Get().SetMasterVolume(v);
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  Stop();
  playing_ = true;
  paused_ = false;
  if (clip.empty()) return;
  appliedVolume_ = EffectiveVolume();
  voice_ = AudioBackend::Get().Play(clip, appliedVolume_, loop);
}

void AudioSource::SetMute(bool muted) {
  mute = muted;
  float v = EffectiveVolume();
  // Sent only on a change. At volume 0.8, muting sends 0 and unmuting sends 0.8, while the voice
  // plays on.
  if (voice_ >= 0 && v != appliedVolume_) {
    appliedVolume_ = v;
    AudioBackend::Get().SetVolume(voice_, v);
  }
}

void AudioSource::OnUpdate() {
  if (voice_ < 0) return;
  AudioBackend& backend = AudioBackend::Get();
  if (!backend.IsPlaying(voice_)) {
    // Forget the ended voice, or later calls would keep passing its id.
    voice_ = -1;
    playing_ = false;
    paused_ = false;
    return;
  }
  float v = EffectiveVolume();
  if (v != appliedVolume_) {
    appliedVolume_ = v;
    backend.SetVolume(voice_, v);
  }
}

void AudioSource::Stop() {
  if (voice_ >= 0) AudioBackend::Get().Stop(voice_);
  voice_ = -1;
  playing_ = false;
  paused_ = false;
}

void AudioSource::Pause() {
  paused_ = true;
  if (voice_ >= 0) AudioBackend::Get().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  paused_ = false;
  if (voice_ >= 0) AudioBackend::Get().SetPaused(voice_, false);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  // The voice id is dropped, so Stop, Pause and later volume changes don't reach a one-shot. Its
  // volume is fixed here: 0.5 scaled by 0.5 plays at 0.25.
  if (mute || clipName.empty()) return;
  AudioBackend::Get().Play(clipName, volume * volumeScale, false);
}

}  // namespace engine
