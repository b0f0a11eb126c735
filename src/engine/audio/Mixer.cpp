#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// A voice id is the slot in the low byte and the slot's generation above it, so a stale id never
// reaches a newer sound in the same slot.
constexpr int kSlotBits = 8;
int MakeId(int slot, uint32_t generation) { return static_cast<int>((generation << kSlotBits) | static_cast<uint32_t>(slot)); }
}  // namespace

Mixer::Voice* Mixer::Resolve(int id) {
  return const_cast<Voice*>(static_cast<const Mixer*>(this)->Resolve(id));
}

const Mixer::Voice* Mixer::Resolve(int id) const {
  if (id < 0) return nullptr;
  int slot = id & ((1 << kSlotBits) - 1);
  uint32_t generation = static_cast<uint32_t>(id) >> kSlotBits;
  if (slot >= MaxVoices) return nullptr;
  const Voice& v = voices_[static_cast<size_t>(slot)];
  return v.active && v.generation == generation ? &v : nullptr;
}

int Mixer::Play(const std::string& clipName, float volume, bool loop) {
  bool coming = false;
  AudioClipPtr clip = AudioClips::FindReady(clipName, coming);
  if (!coming && (!clip || clip->samples.empty())) return -1;
  // A free slot, else the oldest one-shot gives way (music keeps playing).
  int slot = -1;
  for (int i = 0; i < MaxVoices; ++i)
    if (!voices_[static_cast<size_t>(i)].active) {
      slot = i;
      break;
    }
  if (slot < 0) {
    uint64_t oldest = UINT64_MAX;
    for (int i = 0; i < MaxVoices; ++i) {
      const Voice& v = voices_[static_cast<size_t>(i)];
      if (!v.loop && v.startOrder < oldest) {
        oldest = v.startOrder;
        slot = i;
      }
    }
    if (slot < 0) return -1;
  }
  Voice& v = voices_[static_cast<size_t>(slot)];
  v.clip = std::move(clip);
  if (coming) {
    v.waiting = clipName;
  } else {
    v.waiting.clear();
  }
  v.position = 0;
  v.volume = std::max(volume, 0.0f);
  // Generations stay below 2^23 so ids stay positive.
  v.generation = (v.generation + 1) & 0x7fffffu;
  if (v.generation == 0) v.generation = 1;
  v.startOrder = ++starts_;
  v.loop = loop;
  v.paused = false;
  v.active = true;
  return MakeId(slot, v.generation);
}

void Mixer::Stop(int id) {
  if (Voice* v = Resolve(id)) {
    v->active = false;
    v->clip.reset();
  }
}

void Mixer::SetPaused(int id, bool paused) {
  if (Voice* v = Resolve(id)) v->paused = paused;
}

void Mixer::SetVolume(int id, float volume) {
  if (Voice* v = Resolve(id)) v->volume = std::max(volume, 0.0f);
}

bool Mixer::IsPlaying(int id) const { return Resolve(id) != nullptr; }

long Mixer::Position(int id) const {
  const Voice* v = Resolve(id);
  return v ? static_cast<long>(v->position) : -1;
}

int Mixer::ActiveVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.active ? 1 : 0;
  return n;
}

void Mixer::StopAll() {
  for (Voice& v : voices_) {
    v.active = false;
    v.clip.reset();
  }
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  if (masterPaused_ || frames <= 0) return;
  for (Voice& v : voices_) {
    if (!v.active || v.paused) continue;
    if (!v.clip) {
      bool coming = false;
      v.clip = AudioClips::Ready(v.waiting, coming);
      if (!v.clip || v.clip->samples.empty()) {
        // Still being made; or it went away or came out empty, and the voice ends.
        if (!coming || v.clip) {
          v.active = false;
          v.clip.reset();
        }
        continue;
      }
    }
    const std::vector<float>& s = v.clip->samples;
    const float gain = v.volume * masterVolume_;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= s.size()) {
        if (!v.loop) {
          v.active = false;
          break;
        }
        v.position = 0;
      }
      float x = s[v.position++] * gain;
      out[2 * f] += x;
      out[2 * f + 1] += x;
    }
    if (v.active && !v.loop && v.position >= s.size()) v.active = false;
    if (!v.active) v.clip.reset();
  }
  Limit(out, frames);
}

// A peak limiter: the gain drops at once to whatever keeps the loudest sample at the ceiling and comes
// back smoothly, so a pile of one-shots over the music gets quieter for a moment instead of clipping.
void Mixer::Limit(float* out, int frames) {
  for (int f = 0; f < frames; ++f) {
    float& l = out[2 * f];
    float& r = out[2 * f + 1];
    const float peak = std::max(std::fabs(l), std::fabs(r));
    envelope_ = std::max(peak, envelope_ * kRelease);
    if (envelope_ > kCeiling) {
      const float gain = kCeiling / envelope_;
      l *= gain;
      r *= gain;
    }
  }
}

}  // namespace engine
