#pragma once
// Sound output through SDL2: a Mixer fed into a queued audio device once a frame, on the main thread
// (frame step 9). When no device opens the game stays on the silent back end and says so once.
#include "engine/Engine.h"
#include "engine/audio/Mixer.h"

#include <array>
#include <cstdint>

namespace engine {

class SdlAudio final : public EngineSystem {
 public:
  ~SdlAudio() override;
  // Opens the default output device and makes the mixer the audio back end. False: running silent.
  bool Open();
  void Close();
  bool IsOpen() const { return device_ != 0; }
  Mixer& mixer() { return mixer_; }

  void OnRender() override;
  void OnReset() override;

 private:
  static constexpr int kChunkFrames = 4096;
  static constexpr int kTargetQueuedFrames = 3072;  // about 70 ms ahead of the speaker
  Mixer mixer_;
  uint32_t device_ = 0;
  std::array<float, kChunkFrames * 2> buffer_{};
};

}  // namespace engine
