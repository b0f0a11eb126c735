/*
 * Opens an SDL output device, installs the mixer as the audio back end and tops up the device's
 * queue on every render. A nonzero device_ marks the open state, which makes Open and Close
 * harmless to repeat and OnRender idle while closed.
 */
#include "engine/audio/SdlAudio.h"

#include "engine/Log.h"

#include <SDL.h>

namespace engine {
namespace {
bool gSaidSilent = false;
}  // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
  if (device_ != 0) return true;
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (ok) {
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = AudioClips::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queued: we mix on the main thread
    // With no allowed changes SDL converts for the hardware itself, so OnRender can count on two
    // floats per frame.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    ok = device_ != 0;
    if (!ok) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (!ok) {
    if (!gSaidSilent) Log::Info("audio: no output device, running silent");
    gSaidSilent = true;
    return false;
  }
  // Pause and volume set before now went to another back end, so the mixer copies them from the
  // listener.
  mixer_.SetMasterPause(AudioListener::pause());
  mixer_.SetMasterVolume(AudioListener::volume());
  AudioBackend::Set(&mixer_);
  // Sounds are made ahead of their first use, so starting one never holds a frame.
  AudioClips::SetBackgroundSynthesis(true);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Close() {
  if (device_ == 0) return;
  AudioClips::SetBackgroundSynthesis(false);
  // Only if the mixer is still installed; a back end set since then stays.
  if (&AudioBackend::Get() == &mixer_) AudioBackend::Set(nullptr);
  mixer_.StopAll();
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::OnRender() {
  if (device_ == 0) return;
  const uint32_t bytesPerFrame = 2 * sizeof(float);
  int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / bytesPerFrame);
  // With 1000 frames queued, 2072 are mixed; with 3072 or more, none.
  int need = kTargetQueuedFrames - queued;
  while (need > 0) {
    int n = need < kChunkFrames ? need : kChunkFrames;
    mixer_.Mix(buffer_.data(), n);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<uint32_t>(n) * bytesPerFrame);
    need -= n;
  }
}

void SdlAudio::OnReset() { mixer_.StopAll(); }

}  // namespace engine
