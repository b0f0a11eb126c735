#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace engine {
namespace {
struct Entry {
  AudioClipPtr clip;   // null until a recipe has run
  AudioRecipe recipe;  // empty once taken to run, or for clips registered with their samples
  bool running = false;  // its recipe is being run (on the worker or by a Find that could not wait)
};

// The registry, and the worker that runs recipes ahead of their first use once a real back end asks
// for it. Everything in it is under `mutex`; the worker only ever hands finished clips back.
struct State {
  std::mutex mutex;
  std::condition_variable wake, finished;
  std::map<std::string, Entry, std::less<>> clips;
  std::deque<std::string> queue;  // names for the worker, the most wanted first
  uint64_t generation = 0;  // bumped by Clear: a clip made before it is dropped
  bool background = false, stop = false;
  std::thread worker;
};
// Never destroyed: a worker may still be running while the process exits.
State& S() {
  static State* s = new State();
  return *s;
}

Entry* Lookup(State& s, std::string_view name) {
  auto it = s.clips.find(name);
  if (it == s.clips.end() && name.starts_with("Sounds/")) it = s.clips.find(name.substr(7));
  return it == s.clips.end() ? nullptr : &it->second;
}

AudioClipPtr MakeClip(std::string_view name, std::vector<float> samples) {
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(name);
  clip->samples = std::move(samples);
  return clip;
}

// Runs `recipe` outside the lock and stores its clip under `name`, unless the registry was cleared or
// the name registered anew meanwhile.
AudioClipPtr Run(State& s, std::unique_lock<std::mutex>& lock, const std::string& name, AudioRecipe recipe) {
  const uint64_t generation = s.generation;
  lock.unlock();
  AudioClipPtr clip = MakeClip(name, recipe());
  lock.lock();
  if (s.generation == generation)
    if (Entry* e = Lookup(s, name); e && e->running) {
      e->clip = clip;
      e->running = false;
    }
  s.finished.notify_all();
  return clip;
}

void WorkerLoop() {
  State& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  while (true) {
    s.wake.wait(lock, [&] { return s.stop || !s.queue.empty(); });
    if (s.stop) return;
    std::string name = std::move(s.queue.front());
    s.queue.pop_front();
    Entry* e = Lookup(s, name);
    if (!e || !e->recipe) continue;  // made meanwhile, or gone
    AudioRecipe recipe = std::move(e->recipe);
    e->recipe = nullptr;
    e->running = true;
    Run(s, lock, name, std::move(recipe));
  }
}

void Enqueue(State& s, const std::string& name) {
  s.queue.push_back(name);
  s.wake.notify_one();
}
}  // namespace

float AudioClip::Seconds() const { return static_cast<float>(samples.size()) / AudioClips::SampleRate; }

void AudioClips::Register(std::string name, std::vector<float> samples) {
  AudioClipPtr clip = MakeClip(name, std::move(samples));
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.clips[std::move(name)] = Entry{std::move(clip), {}, false};
}

void AudioClips::RegisterRecipe(std::string name, AudioRecipe recipe) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.clips[name] = Entry{nullptr, std::move(recipe), false};
  if (s.background) Enqueue(s, name);
}

AudioClipPtr AudioClips::Find(std::string_view name) {
  State& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  Entry* e = Lookup(s, name);
  if (!e) return nullptr;
  if (e->clip) return e->clip;
  if (e->recipe) {
    // Not started yet: made here and now (the worker skips it).
    std::string key = s.clips.find(name) != s.clips.end() ? std::string(name) : std::string(name.substr(7));
    AudioRecipe recipe = std::move(e->recipe);
    e->recipe = nullptr;
    e->running = true;
    return Run(s, lock, key, std::move(recipe));
  }
  // The worker is making it: wait for it.
  s.finished.wait(lock, [&] {
    Entry* now = Lookup(s, name);
    return !now || !now->running;
  });
  e = Lookup(s, name);
  return e ? e->clip : nullptr;
}

AudioClipPtr AudioClips::FindReady(std::string_view name, bool& coming) {
  State& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  coming = false;
  Entry* e = Lookup(s, name);
  if (!e || e->clip) return e ? e->clip : nullptr;
  if (!s.background) {
    lock.unlock();
    return Find(name);
  }
  coming = true;
  if (e->recipe) {
    // Wanted now: to the front of the worker's queue.
    std::string key = s.clips.find(name) != s.clips.end() ? std::string(name) : std::string(name.substr(7));
    auto at = std::find(s.queue.begin(), s.queue.end(), key);
    if (at != s.queue.end()) s.queue.erase(at);
    s.queue.push_front(std::move(key));
    s.wake.notify_one();
  }
  return nullptr;
}

AudioClipPtr AudioClips::Ready(std::string_view name, bool& coming) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  Entry* e = Lookup(s, name);
  coming = e && !e->clip && (e->recipe || e->running);
  return e ? e->clip : nullptr;
}

void AudioClips::SetBackgroundSynthesis(bool on) {
  State& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  if (on == s.background) return;
  s.background = on;
  if (on) {
    s.stop = false;
    for (auto& [name, e] : s.clips)
      if (e.recipe) s.queue.push_back(name);
    s.worker = std::thread(WorkerLoop);
    s.wake.notify_one();
    return;
  }
  // Off: the worker finishes the clip in hand and stops; what it had not started is left to Find.
  s.stop = true;
  s.queue.clear();
  s.wake.notify_all();
  std::thread worker = std::move(s.worker);
  lock.unlock();
  if (worker.joinable()) worker.join();
}

bool AudioClips::Has(std::string_view name) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return Lookup(s, name) != nullptr;
}

bool AudioClips::IsSynthesised(std::string_view name) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  Entry* e = Lookup(s, name);
  return e && e->clip;
}

std::vector<std::string> AudioClips::Names() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::vector<std::string> out;
  for (auto& [name, entry] : s.clips) out.push_back(name);
  return out;
}

void AudioClips::Clear() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.clips.clear();
  s.queue.clear();
  ++s.generation;
  s.finished.notify_all();
}

}  // namespace engine
