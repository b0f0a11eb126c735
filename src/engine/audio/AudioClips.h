#pragma once
// The clips the mixer can play, by name. Sounds are synthesised from recipes (mono floats at SampleRate)
// and registered here; "Sounds/<name>" finds the clip registered as <name>. A recipe registers its name
// at once and makes its samples only when a back end first asks for them, so a run that plays nothing
// (headless, tests) knows every name without paying for the synthesis. A real output device turns on
// background synthesis: a worker makes every recipe ahead of its first use (a clip wanted now first)
// and hands the clips back, so starting a sound never holds a frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  std::vector<float> samples;  // mono, -1..1
  float Seconds() const;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;
using AudioRecipe = std::function<std::vector<float>()>;

class AudioClips {
 public:
  static constexpr int SampleRate = 44100;

  // Replaces a clip of the same name. Samples outside -1..1 are clamped; non-finite ones become 0.
  static void Register(std::string name, std::vector<float> samples);
  // Registers the name now; the recipe runs on the first Find (main thread), its samples cleaned as above.
  static void RegisterRecipe(std::string name, AudioRecipe recipe);
  // The clip with its samples, synthesising it first if it was registered as a recipe (or waiting for
  // the worker that is making it).
  static AudioClipPtr Find(std::string_view name);
  // Never waits with background synthesis on: the clip when it is made, else null with `coming` true
  // (the worker makes it next). Without background synthesis, Find.
  static AudioClipPtr FindReady(std::string_view name, bool& coming);
  // The clip if made; `coming` when it is still to be made. Never synthesises or waits.
  static AudioClipPtr Ready(std::string_view name, bool& coming);
  // On: a worker makes every recipe not made yet, and each registered later. Off: it stops after the
  // clip in hand (the rest are made on first Find). The output device turns it on and off.
  static void SetBackgroundSynthesis(bool on);
  // Whether the name is registered; never synthesises.
  static bool Has(std::string_view name);
  // Whether the clip's samples exist yet (a recipe that has not run reads false).
  static bool IsSynthesised(std::string_view name);
  static std::vector<std::string> Names();
  static void Clear();
};

}  // namespace engine
