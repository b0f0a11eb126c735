#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {
struct Entry {
  AudioClipPtr clip;   // null until a recipe has run
  AudioRecipe recipe;  // empty once run, or for clips registered with their samples
};

std::map<std::string, Entry, std::less<>>& Registry() {
  static std::map<std::string, Entry, std::less<>> clips;
  return clips;
}

std::pair<const std::string, Entry>* Lookup(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  if (it == r.end() && name.starts_with("Sounds/")) it = r.find(name.substr(7));
  return it == r.end() ? nullptr : &*it;
}

AudioClipPtr MakeClip(const std::string& name, std::vector<float> samples) {
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples = std::move(samples);
  return clip;
}
}  // namespace

float AudioClip::Seconds() const { return static_cast<float>(samples.size()) / AudioClips::SampleRate; }

void AudioClips::Register(std::string name, std::vector<float> samples) {
  AudioClipPtr clip = MakeClip(name, std::move(samples));
  Registry()[std::move(name)] = Entry{std::move(clip), {}};
}

void AudioClips::RegisterRecipe(std::string name, AudioRecipe recipe) {
  Registry()[std::move(name)] = Entry{nullptr, std::move(recipe)};
}

AudioClipPtr AudioClips::Find(std::string_view name) {
  auto* found = Lookup(name);
  if (!found) return nullptr;
  Entry& e = found->second;
  if (!e.clip && e.recipe) {
    AudioRecipe recipe = std::move(e.recipe);
    e.recipe = nullptr;
    e.clip = MakeClip(found->first, recipe());
  }
  return e.clip;
}

bool AudioClips::Has(std::string_view name) { return Lookup(name) != nullptr; }

bool AudioClips::IsSynthesised(std::string_view name) {
  auto* found = Lookup(name);
  return found && found->second.clip;
}

std::vector<std::string> AudioClips::Names() {
  std::vector<std::string> out;
  for (auto& [name, entry] : Registry()) out.push_back(name);
  return out;
}

void AudioClips::Clear() { Registry().clear(); }

}  // namespace engine
