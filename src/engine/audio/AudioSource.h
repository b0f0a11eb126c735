#pragma once
// Audio as data: sources play clips by name through the audio back end (silent in headless runs).
#include "engine/Component.h"

#include <string>

namespace engine {

class AudioSource : public Behaviour {
 public:
  std::string clip;
  float volume = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnEnable = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
  // Mutes or unmutes at once (the back end hears it before the next mix), keeping the position.
  void SetMute(bool muted);
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // The back end's voice of the playing clip, -1 when none.
  int voice() const { return voice_; }
  void OnEnable() override;
  // Follows changes of mute and volume while playing: a muted source keeps playing silently, so it is
  // heard again from where it has got to; notices when a one-shot clip has ended.
  void OnUpdate() override;
  void OnDisable() override;

 private:
  float EffectiveVolume() const { return mute ? 0.0f : volume; }
  int voice_ = -1;
  float appliedVolume_ = -1;
  bool playing_ = false;
  bool paused_ = false;
};

// The listener; pausing it pauses every sound (the settings and full-screen ads use this).
class AudioListener : public Behaviour {
 public:
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float v);
};

// What a real mixer implements; the headless one only counts.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Returns a voice id, or -1 when nothing plays.
  virtual int Play(const std::string& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetMasterPause(bool paused) = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual bool HasClip(const std::string& clip) const = 0;

  static AudioBackend& Get();
  static void Set(AudioBackend* backend);  // nullptr restores the silent one
};

}  // namespace engine
