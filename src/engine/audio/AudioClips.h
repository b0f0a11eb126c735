#pragma once
// The clips the mixer can play, by name. Sounds are synthesised at start (mono floats at SampleRate) and
// registered here; "Sounds/<name>" finds the clip registered as <name>.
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

class AudioClips {
 public:
  static constexpr int SampleRate = 44100;

  // Replaces a clip of the same name. Samples outside -1..1 are clamped; non-finite ones become 0.
  static void Register(std::string name, std::vector<float> samples);
  static AudioClipPtr Find(std::string_view name);
  static bool Has(std::string_view name) { return Find(name) != nullptr; }
  static std::vector<std::string> Names();
  static void Clear();
};

}  // namespace engine
