#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {
std::map<std::string, AudioClipPtr, std::less<>>& Registry() {
  static std::map<std::string, AudioClipPtr, std::less<>> clips;
  return clips;
}
}  // namespace

float AudioClip::Seconds() const { return static_cast<float>(samples.size()) / AudioClips::SampleRate; }

void AudioClips::Register(std::string name, std::vector<float> samples) {
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples = std::move(samples);
  Registry()[std::move(name)] = std::move(clip);
}

AudioClipPtr AudioClips::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  if (it == r.end() && name.starts_with("Sounds/")) it = r.find(name.substr(7));
  return it == r.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClips::Names() {
  std::vector<std::string> out;
  for (auto& [name, clip] : Registry()) out.push_back(name);
  return out;
}

void AudioClips::Clear() { Registry().clear(); }

}  // namespace engine
