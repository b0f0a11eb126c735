#pragma once
// A small software mixer: a fixed set of voices playing registered clips, one-shots overlapping, looping
// music, master pause and volume. Mix() writes interleaved stereo floats and allocates nothing. A clip
// still being made in the background (AudioClips) is played from its start once it is ready.
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Mixer final : public AudioBackend {
 public:
  static constexpr int MaxVoices = 32;

  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetPaused(int voice, bool paused) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void SetMasterPause(bool paused) override { masterPaused_ = paused; }
  void SetMasterVolume(float volume) override { masterVolume_ = volume < 0 ? 0 : volume; }
  bool HasClip(const std::string& clip) const override { return AudioClips::Has(clip); }

  // Sums every playing voice into `out` (frames * 2 floats) and limits the sum so no sample goes past
  // the ceiling (just under full scale) while quiet passages pass untouched. While the master is paused
  // it writes silence and no voice moves on.
  void Mix(float* out, int frames);
  int ActiveVoices() const;
  // Samples a voice has played so far (-1 when the id is not playing).
  long Position(int voice) const;
  static constexpr float kCeiling = 0.98f;
  void StopAll();

 private:
  struct Voice {
    AudioClipPtr clip;  // null while the clip is still being made: the voice starts when it comes
    std::string waiting;  // the clip's name meanwhile
    size_t position = 0;
    float volume = 1;
    uint32_t generation = 0;
    uint64_t startOrder = 0;
    bool loop = false;
    bool paused = false;
    bool active = false;
  };
  static constexpr float kRelease = 0.9995f;  // per sample: back to full gain in about 50 ms
  void Limit(float* out, int frames);
  Voice* Resolve(int id);
  const Voice* Resolve(int id) const;

  std::array<Voice, MaxVoices> voices_{};
  uint64_t starts_ = 0;
  float masterVolume_ = 1;
  bool masterPaused_ = false;
  float envelope_ = 0;
};

}  // namespace engine
